#pragma once

#include "record/GameRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvel::record {

// One of the player's computers, as its copy in the record folder names it.
struct Computer {
    // 32 hexadecimal digits, made once on each computer and kept in its settings.
    std::string id;
    // Its host name, for the player to tell the computers apart.
    std::string name;
};

// Another computer whose copy was found in the folder, with the games of it the record holds.
struct OtherComputer {
    std::string id;
    // As its copy last gave it; its identity where no copy of it could be read yet.
    std::string name;
    int games = 0;
};

// One record on every computer of the player, through a folder that a synchronisation tool
// already keeps alike on all of them. Each computer publishes a whole copy of its own games
// there as "games-<its identity>.sqlite3", a file it alone writes and only ever replaces whole,
// so that the tool never finds two writers of one file nor half of one; each takes the others'
// games into its own record, which stays in the user's data folder, reading their copies
// without a lock or a write. Notes given and games removed travel as the changes the record
// keeps: the latest change of each wins everywhere.
class RecordFolder {
public:
    RecordFolder(std::string folder, Computer self);

    const std::string& folder() const { return folder_; }
    // The copy a computer publishes in the folder.
    std::string copyOf(const std::string& computerId) const;
    // RecordError unless the folder is there as the user's own that no one else may write:
    // another user could put games into the record, or swap a copy for something else.
    void check() const;

    // Publishes a whole copy of the games played on this computer, with every change the record
    // kept and this computer's name, made from a connection of its own to the record at
    // `recordPath`: a temporary beside the copy, made whole, then renamed over it. RecordError
    // naming the copy when it cannot be published; the one before stays as it was.
    void publish(const std::string& recordPath) const;

    // Takes every other computer's copy that changed since it was last read into the record:
    // the games the record does not hold yet, as that computer's, and the changes it kept,
    // whichever is later winning. A copy that cannot be read (still arriving, no database, a
    // newer Zorvel's) is passed over and tried again at the next reading; one that stays so for
    // a day from when it was first found so is told of once, in the notices returned. A copy
    // that is not as Zorvel writes one (a view or a trigger where a table should be, a table or
    // column of another kind, a text longer than Zorvel writes, more work to read than its size
    // can need) is told of at once, once, and not read again until it changes.
    // RecordError where the record cannot be written. Not within a ReadMoment.
    std::vector<std::string> readInto(GameRecord& record, std::int64_t now = secondsNow()) const;

    // How many other computers' copies the folder holds now: what a reading has before it.
    std::size_t otherCopies() const;

    // Every other computer whose copy was ever found, by name.
    static std::vector<OtherComputer> otherComputers(GameRecord& record);

private:
    // True when the record changed. Raises what the copy's unreadable state is, if it is: a copy
    // of `bytes` bytes costs a reading no more than a fixed multiple of them.
    bool takeIn(GameRecord& record, const std::string& copy, const std::string& computer,
                const std::string& version, std::int64_t bytes) const;

    std::string folder_;
    Computer self_;
};

// A computer's identity: 128 bits drawn at random, as 32 hexadecimal digits.
std::string newComputerId();

} // namespace zorvel::record
