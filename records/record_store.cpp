#include "record_store.h"

#include "results_folder_marker.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace testron {

namespace {

// Names the results folder a box of waiting records belongs to.
constexpr const char* DestinationFileName = "destination";
constexpr std::size_t DestinationSizeLimit = 64 * 1024;

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// Hidden, and different for every process and every call in it, so two writers of the
// same record (a process delivering it while another keeps it) never share a temporary.
std::string TemporaryName(const std::string& name) {
    static std::atomic<unsigned> calls{0};
    return "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(++calls) + ".tmp";
}

// FNV-1a: a short, stable name for a folder's box; the box also holds the full path.
std::string BoxName(const std::string& destination) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : destination) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << hash;
    return out.str();
}

}  // namespace

bool IsRecordName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.ends_with(RecordExtension) &&
           name.size() > std::string(RecordExtension).size();
}

Status WriteAtomically(FileSystem& fs, const std::string& folder, const std::string& name,
                       const std::string& bytes) {
    const std::string temporary = Join(folder, TemporaryName(name));
    if (Status written = fs.WriteNewFile(temporary, bytes); !written.Ok()) return written;
    if (Status renamed = fs.Rename(temporary, Join(folder, name)); !renamed.Ok()) {
        fs.Remove(temporary);
        return renamed;
    }
    fs.SyncFolder(folder);
    return {};
}

std::string DefaultOutboxFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // The XDG rule: a relative XDG_DATA_HOME is invalid and is ignored.
    if (data != nullptr && std::filesystem::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".local" /
               "share";
    }
    return (base / "testron" / "outbox").string();
}

std::string Outbox::FolderFor(const std::string& destination) const {
    return Join(root_, BoxName(destination));
}

Status Outbox::Keep(const std::string& destination, const std::string& name,
                    const std::string& bytes) {
    const std::string box = FolderFor(destination);
    if (Status made = MakeFolders(fs_, box); !made.Ok()) return made;
    Status named = WriteAtomically(fs_, box, DestinationFileName, destination);
    if (!named.Ok()) return named;
    return WriteAtomically(fs_, box, name, bytes);
}

std::vector<std::string> Outbox::Waiting(const std::string& destination) {
    std::vector<std::string> names;
    for (std::string& name : fs_.List(FolderFor(destination))) {
        if (IsRecordName(name)) names.push_back(std::move(name));
    }
    return names;
}

int Outbox::DeliverAll(const std::set<std::string>& running) {
    int delivered = 0;
    for (const std::string& box : fs_.List(root_)) {
        if (box.front() != '.') delivered += DeliverFolder(Join(root_, box), running);
    }
    return delivered;
}

int Outbox::DeliverFolder(const std::string& box, const std::set<std::string>& running) {
    const Result<std::string> destination =
        fs_.Read(Join(box, DestinationFileName), DestinationSizeLimit);
    if (!destination.Ok() || destination->empty()) return 0;
    if (!IsMarkedResultsFolder(fs_, *destination)) return 0;
    int delivered = 0;
    for (const std::string& name : fs_.List(box)) {
        if (IsRecordName(name) && !running.contains(name) && DeliverOne(box, *destination, name))
            ++delivered;
    }
    return delivered;
}

// Which waiting copy replaces the folder's is the ledger's rule (StepForWaitingCopy).
// Delivering twice is harmless: the same name takes the same bytes.
bool Outbox::DeliverOne(const std::string& box, const std::string& destination,
                        const std::string& name) {
    const std::string local = Join(box, name);
    const Result<std::string> bytes = fs_.Read(local, RecordSizeLimit);
    if (!bytes.Ok()) return false;
    const CopyFacts facts = readCopy_(*bytes).value_or(CopyFacts{});
    WaitingCopy waiting{facts.revision, facts.final, std::nullopt};
    if (const auto written = fs_.ModifiedAt(local)) {
        waiting.age = std::chrono::system_clock::now() - *written;
    }
    if (WaitsForItsWriter(waiting)) return false;
    switch (StepForWaitingCopy(waiting, ReadFolderCopy(Join(destination, name)))) {
        case WaitingCopyStep::Keep:
            return false;
        case WaitingCopyStep::Discard:
            fs_.Remove(local);
            return false;
        case WaitingCopyStep::Deliver:
            break;
    }
    if (!WriteAtomically(fs_, destination, name, *bytes).Ok()) return false;
    fs_.Remove(local);
    return true;
}

// A folder copy that cannot be read (a drop box that students cannot read) may be newer
// than the waiting one.
FolderCopy Outbox::ReadFolderCopy(const std::string& path) {
    const Result<std::string> there = fs_.Read(path, RecordSizeLimit);
    if (!there.Ok()) {
        return {
            there.State().Why().IsNoSuchFile() ? FolderCopyKind::None : FolderCopyKind::Unreadable,
            0};
    }
    const std::optional<CopyFacts> facts = readCopy_(*there);
    if (!facts) return {FolderCopyKind::NotARecord, 0};
    return {FolderCopyKind::Record, facts->revision};
}

}  // namespace testron
