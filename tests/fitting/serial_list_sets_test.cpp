// The sets of a series by list files: lists naming the same scans give one
// set, and sets whose result files would share a name are tagged by their
// list.
#include "fitting/serial_list_sets.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"

namespace {

// A list's text has a first line with the step n, then the folder, then one scan name per line.
struct ListFile {
    std::string name;
    std::string text;  // "%f" stands for the folder of the scans
};

// The set's list name and whether its files are tagged.
using Expected = std::vector<std::pair<std::string, bool>>;

// Works on its own copy of the text, so the table's entry keeps its placeholder. A text may hold
// the mark more than once.
std::string WithFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("%f"); at != std::string::npos; at = text.find("%f", at)) {
        text.replace(at, 2, folder);
    }
    return text;
}

// Sets are compared by the scans they select, not by their text or order: n=2 over a, b, c picks a
// and c, the same as n=1 over a, c. The scan files themselves are not created, so the lists alone
// decide. An unreadable list is kept and does not make its neighbour's files tagged.
TEST(ListSeriesSets, OneSetPerScansAndATagWhereFilesWouldShareAName) {
    platform::headless::Session session;
    const struct {
        const char* what;
        std::vector<ListFile> lists;  // in the order the series takes them
        Expected sets;
    } cases[] = {
        {"the load's list gives way to a user's list of the same scans",
         {{"list.RA1", "newformat n=1\n%f\na.RA1\nb.RA1\n"},
          {"list.ra1", "newformat n=1\n%f\nb.RA1\na.RA1\n"}},
         {{"list.ra1", false}}},
        {"of two users' lists of the same scans, the first",
         {{"list.s1", "newformat n=1\n%f\na.RA1\nb.RA1\n"},
          {"list.s2", "newformat n=1\n%f\na.RA1\nb.RA1\n"}},
         {{"list.s1", false}}},
        {"the same scans through a step",
         {{"list.s1", "newformat n=2\n%f\na.RA1\nb.RA1\nc.RA1\n"},
          {"list.s2", "newformat n=1\n%f\na.RA1\nc.RA1\n"}},
         {{"list.s1", false}}},
        {"the same folder written two ways",
         {{"list.s1", "newformat n=1\n%f\na.RA1\nb.RA1\n"},
          {"list.s2", "newformat n=1\n%f/../data\na.RA1\nb.RA1\n"}},
         {{"list.s1", false}}},
        {"other scans of one folder and extension are tagged",
         {{"list.RA1", "newformat n=1\n%f\na.RA1\nb.RA1\n"},
          {"list.s2", "newformat n=1\n%f\nc.RA1\nd.RA1\n"},
          {"list.s3", "newformat n=2\n%f\na.RA1\nb.RA1\nc.RA1\n"}},
         {{"list.RA1", true}, {"list.s2", true}, {"list.s3", true}}},
        {"scans of other extensions keep the names",
         {{"list.ra1", "newformat n=1\n%f\na.ra1\nb.ra1\n"},
          {"list.ra2", "newformat n=1\n%f\na.ra2\nb.ra2\n"}},
         {{"list.ra1", false}, {"list.ra2", false}}},
        {"a list that cannot be read stays a set of its own",
         {{"list.bad", "newformat n=x\n%f\na.RA1\nb.RA1\n"},
          {"list.ra1", "newformat n=1\n%f\na.RA1\nb.RA1\n"}},
         {{"list.bad", false}, {"list.ra1", false}}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per row keeps the lists of one row out of the next, since names such as list.s1
        // recur.
        const std::string folder = session.tempFolder() + "/case" + std::to_string(++number) + "/";
        // The name "data" is fixed by the row that writes the folder as %f/../data, which must
        // lead back to the same place.
        const std::string data = folder + "data";
        std::filesystem::create_directories(data);
        std::vector<std::string> names;
        for (const ListFile& list : c.lists) {
            // The temporary stream closes here, so the list is on disk before ListSeriesSets reads
            // it.
            std::ofstream(folder + list.name) << WithFolder(list.text, data);
            names.push_back(list.name);
        }
        const std::vector<ListSeriesSet> sets = ListSeriesSets(folder, names);
        Expected got;
        for (const ListSeriesSet& set : sets) {
            // The name is cut out by the folder's length, so a path outside the folder ends the
            // test here rather than giving a meaningless name.
            ASSERT_EQ(set.list.rfind(folder, 0), 0u) << set.list;
            const std::string name = set.list.substr(folder.size());
            // A tag is either empty or an underscore with the list's file name, such as
            // "_list.s2".
            EXPECT_EQ(set.filesTag, set.filesTag.empty() ? "" : "_" + name);
            got.emplace_back(name, !set.filesTag.empty());
        }
        // Order counts too: the surviving sets must follow the order in which the lists were
        // given.
        EXPECT_EQ(got, c.sets);
    }
}

}  // namespace
