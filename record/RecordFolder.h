#pragma once

#include "base/UtcTime.h"

#include "record/GameRecord.h"
#include "services/Services.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvel::record {

class Database;

// One of the player's computers, as its copy in the record folder names it.
struct Computer {
    // The identity an earlier Zorvel kept in the settings: taken over by a record that keeps
    // none yet, then no longer read. The record keeps its own (computerId).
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

    // This computer's identity in the folder, as the record keeps it: where it keeps none yet,
    // the settings' one taken over, or one drawn (said, where the settings' one is not one
    // Zorvel made). RecordError where the record cannot be used.
    std::string computerId(GameRecord& record) const;

    // Publishes a whole copy of the games played on this computer, with every change the record
    // kept and this computer's name, made from a connection of its own to the record at
    // `recordPath`: a temporary beside the copy, made whole, then renamed over it. RecordError
    // naming the copy when it cannot be published; the one before stays as it was. First the
    // copy under this computer's identity is looked at: where another record wrote it (its mark
    // is another's) or it holds games of this computer the record never had (the record copied
    // to another computer), its games are taken into the record as that other computer's, and
    // this computer publishes under a new identity from then on, said once by readInto.
    void publish(const std::string& recordPath) const;

    // Takes every other computer's copy that changed since it was last read into the record
    // (and this computer's, where another record wrote it, as publish does):
    // the games the record does not hold yet, as that computer's, and the changes it kept,
    // whichever is later winning. A copy that cannot be read (still arriving, no database, a
    // newer Zorvel's) is passed over and tried again at the next reading; one that stays so for
    // a day from when it was first found so is told of once, in the notices returned. A copy
    // that is not as Zorvel writes one (a view or a trigger where a table should be, a table or
    // column of another kind, a text longer than Zorvel writes, more work to read than its size
    // can need) is told of at once, once, and not read again until it changes.
    // RecordError where the record cannot be written. Not within a ReadMoment.
    std::vector<std::string> readInto(GameRecord& record, std::int64_t now = secondsNow()) const;
    // What a notice readInto gave tells: information where it only reassures (no game was
    // lost, nothing is to be done), else a warning that asks for the player's attention.
    static services::MessageKind noticeKind(std::string_view notice);

    // How many other computers' copies the folder holds now: what a reading has before it.
    std::size_t otherCopies(GameRecord& record) const;

    // Every other computer whose copy was ever found, by name.
    static std::vector<OtherComputer> otherComputers(GameRecord& record);

private:
    // Why a copy cannot be read now, in words for the player.
    struct Unreadable {
        std::string why;
    };

    // Why a copy is not read at all: it is not as Zorvel writes one (made by hand, or to harm), and
    // is not read again until it changes.
    struct Refused {
        std::string why;
    };

    std::string claimedId(Database& db) const;
    // Whether this computer's copy, of `bytes` bytes, was written by another record.
    bool writtenElsewhere(Database& db, const std::string& copy, std::int64_t bytes) const;
    // The identity to publish under: `id`, or a new one where its copy is another record's,
    // whose changes are taken in as of `now` (the record's clock).
    std::string ownIdentityKept(Database& db, const std::string& id, std::int64_t now) const;
    // True when the record changed. Raises what the copy's unreadable state is, if it is: a copy
    // of `bytes` bytes costs a reading no more than a fixed multiple of them. The copy's own
    // games become `computer`'s, those it names as `self`'s this computer's; its changes are
    // bounded as of `now`.
    bool takeIn(Database& db, std::int64_t now, const std::string& copy,
                const std::string& computer, const std::string& self, const std::string& version,
                std::int64_t bytes) const;

    std::string folder_;
    Computer self_;
};

// A computer's identity: 128 bits drawn at random, as 32 hexadecimal digits.
std::string newComputerId();

} // namespace zorvel::record
