#pragma once
// When a key event came, to tell a held key's repeat from a new press: a key repeated by
// the window system is released and pressed again at the same moment, and no finger lets
// go of a key and strikes it again within RepeatGapMs.

#include <QElapsedTimer>
#include <QKeyEvent>

namespace testron::ui {

inline constexpr quint64 RepeatGapMs = 15;
// Timed by arrival, a release and a press sent together may come apart by the round trips
// the accessibility bridge makes for each; a finger that lets go of a key and strikes it
// again takes longer still than this.
inline constexpr qint64 ArrivalRepeatGapMs = 50;

// The event's time stamp in milliseconds, and the moment it arrived by a clock of our own
// for events without a stamp (0): the accessibility bridge re-sends every key without it
// while a screen reader listens.
struct KeyMoment {
    quint64 stamp;
    qint64 arrival;

    static KeyMoment Of(const QKeyEvent& key) {
        static const QElapsedTimer since = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return {key.timestamp(), since.elapsed()};
    }

    // Milliseconds from `earlier` to this moment, by the stamps when both have one;
    // negative when the stamps run backwards.
    qint64 Since(const KeyMoment& earlier) const {
        if (stamp != 0 && earlier.stamp != 0) {
            return stamp >= earlier.stamp ? static_cast<qint64>(stamp - earlier.stamp) : -1;
        }
        return arrival - earlier.arrival;
    }

    // Whether a press at this moment repeats a release at `release`.
    bool RepeatsRelease(const KeyMoment& release) const {
        const bool stamped = stamp != 0 && release.stamp != 0;
        const qint64 gap = Since(release);
        return gap >= 0 && gap < (stamped ? static_cast<qint64>(RepeatGapMs) : ArrivalRepeatGapMs);
    }
};

}  // namespace testron::ui
