#pragma once
// Where result records are written, and how none is ever half written or lost.
//
// A record is one file. It is written under a hidden temporary name in the folder it is
// meant for, flushed to disk and then renamed to its own name in one step, so a reader
// sees either no record or the whole record; many machines can write into one shared
// folder at once without locks, because no two records share a name.
//
// A record that cannot reach its results folder (missing, full, read-only, a share that
// dropped) waits in an outbox on this machine, in a subfolder per results folder that
// names its destination, and is delivered by a later start that can reach that folder.

#include <string>
#include <vector>

#include "file_system.h"

namespace testron {

// Records are JSON files with this extension; anything else in a results folder is not
// a record.
inline constexpr const char* RecordExtension = ".json";

// Whether `name` is a record's file name: not hidden, not a temporary file, ".json".
bool IsRecordName(const std::string& name);

// Writes `bytes` into `folder` as the file `name`, all or nothing (see above). The
// temporary name is hidden, unique to this process and call, and removed on failure.
FileError WriteAtomically(FileSystem& fs, const std::string& folder, const std::string& name,
                          const std::string& bytes);

// The outbox under the user's data folder: $XDG_DATA_HOME/testron/outbox, or
// ~/.local/share/testron/outbox when XDG_DATA_HOME is unset.
std::string DefaultOutboxFolder();

class Outbox {
  public:
    Outbox(FileSystem& fs, std::string root) : fs_(fs), root_(std::move(root)) {}

    // Keeps a record for the results folder `destination` (an absolute path).
    FileError Keep(const std::string& destination, const std::string& name,
                   const std::string& bytes);

    // Delivers every waiting record whose results folder can be reached (made when it is
    // missing and its parent exists), each removed here only once it is whole there.
    // Returns how many were delivered.
    int DeliverAll();

    // The records waiting for `destination`, by file name.
    std::vector<std::string> Waiting(const std::string& destination);

    // The subfolder that holds the records for `destination`.
    std::string FolderFor(const std::string& destination) const;

  private:
    int DeliverFolder(const std::string& box);

    FileSystem& fs_;
    std::string root_;
};

}  // namespace testron
