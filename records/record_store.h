#pragma once
// Where result records are written, and how none is ever half written or lost.
//
// A record is one file. It is written under a hidden temporary name in the folder it is
// meant for, flushed to disk and then renamed to its own name in one step, so a reader
// sees either no record or the whole record; many machines can write into one shared
// folder at once without locks, because no two records share a name.
//
// A record that cannot reach its results folder (not marked as one, full, read-only, a
// share that dropped) waits in an outbox on this machine, in a subfolder per results
// folder that names its destination, and is delivered by a later start that finds that
// folder marked (results_folder_marker.h): an unmounted share's empty mount point is
// never taken for the share.
//
// One run's record is written many times under one name, as the student works. Copies of
// it may wait here and stand in the folder at once, written at different moments; a
// waiting copy replaces the folder's only when it is newer (its revision is higher), so a
// copy kept here while the share hung never undoes the final record that reached the share
// later.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "delivery_ledger.h"
#include "file_system.h"

namespace testron {

// Records are JSON files with this extension; anything else in a results folder is not
// a record.
inline constexpr const char* RecordExtension = ".json";
// A record is a few kilobytes; a larger file is not one of ours.
inline constexpr std::size_t RecordSizeLimit = 4 * 1024 * 1024;

// Whether `name` is a record's file name: not hidden, not a temporary file, ".json".
bool IsRecordName(const std::string& name);

// Writes `bytes` into `folder` as the file `name`, all or nothing (see above). The
// temporary name is hidden, unique to this process and call, and removed on failure.
Status WriteAtomically(FileSystem& fs, const std::string& folder, const std::string& name,
                       const std::string& bytes);

// The outbox under the user's data folder: $XDG_DATA_HOME/testron/outbox, or
// ~/.local/share/testron/outbox when XDG_DATA_HOME is unset.
std::string DefaultOutboxFolder();

// What the store needs to know of a copy of a record (result_record.h): its revision, and
// whether it is the run's final copy or one kept while the student works. Nothing when the
// bytes are no record. The store knows no record format: the caller says how to read one.
struct CopyFacts {
    int revision = 0;
    bool final = true;
};
using CopyReader = std::function<std::optional<CopyFacts>(const std::string& bytes)>;

class Outbox {
  public:
    Outbox(FileSystem& fs, std::string root, CopyReader readCopy)
        : fs_(fs), root_(std::move(root)), readCopy_(std::move(readCopy)) {}

    // Keeps a record for the results folder `destination` (an absolute path).
    Status Keep(const std::string& destination, const std::string& name, const std::string& bytes);

    // Delivers every waiting record whose results folder is marked, each removed here
    // only once it is whole there; a waiting copy that is not newer than the folder's is
    // removed unsent. Records named in `running` are left alone (this process is still
    // writing them), and so are copies kept while the student works that were written
    // less than InterimCopyQuietTime ago (delivery_ledger.h). Returns how many were
    // delivered.
    int DeliverAll(const std::set<std::string>& running = {});

    // The records waiting for `destination`, by file name.
    std::vector<std::string> Waiting(const std::string& destination);

    // The subfolder that holds the records for `destination`.
    std::string FolderFor(const std::string& destination) const;

  private:
    int DeliverFolder(const std::string& box, const std::set<std::string>& running);
    bool DeliverOne(const std::string& box, const std::string& destination,
                    const std::string& name);
    FolderCopy ReadFolderCopy(const std::string& path);

    FileSystem& fs_;
    std::string root_;
    CopyReader readCopy_;
};

}  // namespace testron
