/*
 * Saves the state of the globals in a table when a test starts and restores it when the test ends.
 * The snapshot's constructor saves each entry in the way its kind asks for, and giveBack() walks
 * the same table in the same order, so one index k ties an entry to its offset, copy or
 * fingerprint. The listener makes a snapshot in OnTestStart; OnTestEnd gives it back, discards it,
 * and reports as test failures the changes that could not be undone.
 */
#include "support/globals_kept.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "distributions/linear_fits.h"
#include "support/globals_kept_entries.h"

namespace globalskept {

namespace {

// Where each plain record lies in the snapshot's bytes, by entry, and their
// total size: the same for every snapshot.
struct ByteLayout {
    std::vector<std::size_t> offsets;
    std::size_t total = 0;
};

const ByteLayout& LayoutOfBytes() {
    static const ByteLayout layout = [] {
        ByteLayout made;
        for (const GlobalEntry& entry : EveryDeclaredGlobal()) {
            // Entries of the other kinds get an offset too, so that offsets stays indexed by table
            // position: a 4-byte record, a copied one and an 8-byte record give offsets 0, 4, 4
            // and a total of 12.
            made.offsets.push_back(made.total);
            if (entry.kind == Kind::Bytes) {
                made.total += entry.size;
            }
        }
        return made;
    }();
    return layout;
}

}  // namespace

EveryGlobalKept::EveryGlobalKept() : deviates_(RandomDeviatesState()) {
    const std::vector<GlobalEntry>& entries = EveryDeclaredGlobal();
    const ByteLayout& layout = LayoutOfBytes();
    bytes_.resize(layout.total);
    // Null marks an entry that has no copy; the destructor relies on it to know what to drop.
    copies_.assign(entries.size(), nullptr);
    fingerprints_.resize(entries.size());
    emptyAtStart_.assign(entries.size(), false);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const GlobalEntry& entry = entries[k];
        switch (entry.kind) {
            case Kind::Bytes:
                std::memcpy(bytes_.data() + layout.offsets[k], entry.address, entry.size);
                break;
            case Kind::Copy:
                copies_[k] = entry.copy(entry.address);
                break;
            case Kind::Watched:
                fingerprints_[k] = entry.fingerprint(entry.address);
                // An entry without isEmpty counts as not empty, so a change to it is later
                // reported instead of being emptied.
                emptyAtStart_[k] = entry.isEmpty && entry.isEmpty(entry.address);
                break;
        }
    }
}

EveryGlobalKept::~EveryGlobalKept() {
    // Must come before the copies are dropped, since putBack reads them. After OnTestEnd has
    // already called it, this does nothing.
    giveBack();
    const std::vector<GlobalEntry>& entries = EveryDeclaredGlobal();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (copies_[k]) {
            entries[k].drop(copies_[k]);
        }
    }
}

GivenBack EveryGlobalKept::giveBack() {
    GivenBack outcome;
    if (givenBack_) {
        return outcome;
    }
    givenBack_ = true;
    const std::vector<GlobalEntry>& entries = EveryDeclaredGlobal();
    const ByteLayout& layout = LayoutOfBytes();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const GlobalEntry& entry = entries[k];
        switch (entry.kind) {
            case Kind::Bytes: {
                const std::byte* saved = bytes_.data() + layout.offsets[k];
                if (std::memcmp(entry.address, saved, entry.size) != 0) {
                    outcome.givenBack.push_back(entry.name);
                    std::memcpy(entry.address, saved, entry.size);
                }
                break;
            }
            case Kind::Copy:
                // Where the type has no ==, same is null: the global is still put back below, but
                // a change to it goes unnamed.
                if (entry.same && !entry.same(entry.address, copies_[k])) {
                    outcome.givenBack.push_back(entry.name);
                }
                entry.putBack(entry.address, copies_[k]);
                break;
            case Kind::Watched:
                // For a pointer this compares the address it holds, so a write through an
                // unchanged pointer does not show.
                if (entry.fingerprint(entry.address) == fingerprints_[k]) {
                    break;
                }
                if (emptyAtStart_[k]) {
                    entry.empty(entry.address);
                    outcome.givenBack.push_back(entry.name);
                } else {
                    outcome.leftChanged.push_back(std::string(entry.name) + " (" + entry.header +
                                                  ")");
                }
                break;
        }
    }
    // The noise state is restored without a comparison, so a change to it is not named in the
    // outcome.
    SetRandomDeviatesState(deviates_);
    return outcome;
}

}  // namespace globalskept

// Only the variable's presence counts: setting it to 0 turns the naming on too.
GlobalsKeptAroundEachTest::GlobalsKeptAroundEachTest()
    : nameGivenBack_(std::getenv("VELMOR_NAME_GLOBALS_GIVEN_BACK") != nullptr) {}

namespace {

// The snapshot of a test inside which the program ended, kept reachable.
globalskept::EveryGlobalKept* volatile snapshotOfTheEndingTest = nullptr;

}  // namespace

// A program that ends inside a test (std::exit) destroys the listener among
// the program's static objects, after globals the test's snapshot would give
// back: the snapshot is then left as it is, reachable for the leak check,
// and nothing is given back.
GlobalsKeptAroundEachTest::~GlobalsKeptAroundEachTest() {
    // release() gives up the snapshot without running its destructor, which would call giveBack().
    // Between tests kept_ is null, and so is what is stored here.
    snapshotOfTheEndingTest = kept_.release();
}

void GlobalsKeptAroundEachTest::OnTestProgramStart(const testing::UnitTest&) {
    // Runs before the first snapshot, so that each one finds this allocation already made.
    InitLinearFitArrays();
}

void GlobalsKeptAroundEachTest::OnTestIterationStart(const testing::UnitTest& unitTest, int) {
    SeedRandomDeviates(static_cast<std::uint32_t>(unitTest.random_seed()));
}

void GlobalsKeptAroundEachTest::OnTestStart(const testing::TestInfo&) {
    kept_ = std::make_unique<globalskept::EveryGlobalKept>();
}

void GlobalsKeptAroundEachTest::OnTestEnd(const testing::TestInfo& test) {
    const globalskept::GivenBack outcome = kept_->giveBack();
    kept_.reset();
    if (nameGivenBack_) {
        for (const std::string& name : outcome.givenBack) {
            std::cout << "[ GIVEN BACK ] " << test.test_suite_name() << "." << test.name() << ": "
                      << name << "\n";
        }
    }
    // Reported whether or not the naming is on, with one failure for each global.
    for (const std::string& name : outcome.leftChanged) {
        ADD_FAILURE() << "the test left the global " << name
                      << " changed, which cannot be given back: free or reset what the test "
                         "set it to before its end";
    }
}
