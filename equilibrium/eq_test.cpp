// The series table and the results of the EQ TEST (see equilibrium/eq_test.h).
#include "equilibrium/eq_test.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "data/data_set.h"
#include "data/speed_steps.h"
#include "equilibrium/eq_sort.h"
#include "numerics/grid_interpolation.h"
#include "numerics/write_failure.h"
#include "platform/replace_file.h"

// Groups the loaded scans into series, compares each scan of a series with its latest one, and
// writes the comparisons to text files. The shared table EqTestSeries carries the state between
// steps. SortIntoEqSeries builds the series, FillEqSeriesRanges supplies missing point ranges,
// ComputeEqTestResults fills the result arrays, and SaveEqTestFiles writes them out. The ranges
// must be filled before computing, because an empty range gives zero differences. Computing also
// requires resultsFor to match the current number of series, and FreeEqTestArrays resets that
// number.
EqTestSeriesTable EqTestSeries;
std::uint8_t bEqTestPlotsActive = 0;

namespace {

constexpr float kSeriesTolerance = 5.0f;  // nm
constexpr float kListTolerance = 5.0f;    // nm, both directions strict

// The series must hold at least one scan, which SeriesOfSubset ensures by always appending the
// latest.
float FirstScanSpeed(const EqSeries& s) {
    return pScanHeaders[s.scans.front()].fRpm;
}

double FirstScanTime(const EqSeries& s) {
    return pScanHeaders[s.scans.front()].dTime;
}

// The number check comes first so that an unknown scan never indexes the headers. With 280 nm
// listed, 284.9 nm in the same cell matches and 285 nm does not.
bool InList(const std::vector<EqCellWavelength>& list, int scan) {
    if (scan < 1 || scan > nScans) {
        return false;
    }
    const ScanHeader& h = pScanHeaders[scan];
    return std::any_of(list.begin(), list.end(), [&](const EqCellWavelength& e) {
        return e.cell == h.iCell && std::fabs(h.fWavelength - e.wavelength) < kListTolerance;
    });
}

// A subset of the grouping as a series: the scans other than the latest in
// ascending elapsed time (ties keep their order), then the latest.
EqSeries SeriesOfSubset(const EqSubset& subset) {
    EqSeries s;
    for (const int scan : subset.scans) {
        if (scan != subset.latest) {
            s.scans.push_back(scan);
        }
    }
    // Elapsed time orders the scans here, while ComputeSeries takes its hours from the recorded
    // time.
    std::stable_sort(s.scans.begin(), s.scans.end(),
                     [](int a, int b) { return pScanHeaders[a].dTime < pScanHeaders[b].dTime; });
    s.scans.push_back(subset.latest);
    return s;
}

// Orders the series by the speed of their first scans, ascending, keeping the
// order of equal speeds.
void OrderBySpeed(std::vector<EqSeries>& series) {
    std::stable_sort(series.begin(), series.end(), [](const EqSeries& a, const EqSeries& b) {
        return FirstScanSpeed(a) < FirstScanSpeed(b);
    });
}

// Starts from the first series and moves on to a series whose first scan is later and whose speed
// differs, then flags every series at the speed it ends on. With 10000 rpm starting at 0 s and
// 15000 rpm at 40000 s, the 15000 rpm series are flagged. The list must not be empty;
// SortIntoEqSeries returns early in that case. With a rotor-speed profile all series count as
// current.
void MarkCurrentSpeed(std::vector<EqSeries>& series) {
    if (bUseSpeedSteps) {
        for (EqSeries& s : series) {
            s.bCurrentSpeed = 1;
        }
        return;
    }
    float speed = FirstScanSpeed(series.front());
    double time = FirstScanTime(series.front());
    for (std::size_t k = 1; k < series.size(); ++k) {
        if (FirstScanTime(series[k]) > time && FirstScanSpeed(series[k]) != speed) {
            speed = FirstScanSpeed(series[k]);
            time = FirstScanTime(series[k]);
        }
    }
    for (EqSeries& s : series) {
        s.bCurrentSpeed = FirstScanSpeed(s) == speed ? 1 : 0;
    }
}

// Takes the extension from the first scan of each series, but searches all loaded scans for the
// smallest number. Extensions are compared with their case, so ".RA1" and ".ra1" are separate
// entries.
void ListExtensions(EqTestSeriesTable& table) {
    table.extensions.clear();
    for (const EqSeries& s : table.series) {
        const std::string extension = ScanFileExtension(s.scans.front());
        const bool known =
            std::any_of(table.extensions.begin(), table.extensions.end(),
                        [&](const EqSeriesExtension& e) { return e.extension == extension; });
        if (known) {
            continue;
        }
        int smallest = 0;
        // A separate flag is needed because 0 is a possible file number, so smallest cannot mark
        // "nothing found yet" by itself.
        bool found = false;
        for (int i = 1; i <= nScans; ++i) {
            if (ScanFileExtension(i) == extension) {
                const int number = ScanFileNumber(i);
                smallest = found ? std::min(smallest, number) : number;
                found = true;
            }
        }
        table.extensions.push_back({extension, smallest});
    }
}

// Walks backwards and therefore relies on the ascending order from OrderBySpeed. For speeds 10000,
// 15000, 15000 the top is 15000 and the next is 10000. With a single distinct speed the next one
// stays 0.
void FindTopSpeeds(EqTestSeriesTable& table) {
    table.dTopRpm = table.dNextRpm = 0.0;
    if (bUseSpeedSteps) {
        return;
    }
    bool top = false;
    for (auto s = table.series.rbegin(); s != table.series.rend(); ++s) {
        const double speed = FirstScanSpeed(*s);
        if (!top) {
            table.dTopRpm = speed;
            top = true;
        } else if (speed != table.dTopRpm) {
            table.dNextRpm = speed;
            return;
        }
    }
}

// The signal of the latest scan relative to its mean and range over the
// compared range, and the radius relative to the mean radius. Points of an
// intensity file without a value enter as 10 and are shown as 10 / range.
void ComputeRelativeSignal(EqSeries& s) {
    const int latest = s.Latest();
    const int n = s.last - s.first + 1;
    // One extra element keeps the arrays 1-based, and an empty range still leaves the unused
    // element 0.
    s.radiusOffset.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0f);
    s.relativeSignal.assign(s.radiusOffset.size(), 0.0f);
    if (n < 1) {
        return;
    }
    double meanSignal = 0.0, meanRadius = 0.0;
    float lowest = EqComparisonValue(latest, s.first);
    float highest = lowest;
    for (int k = s.first; k <= s.last; ++k) {
        const float v = EqComparisonValue(latest, k);
        meanSignal += v;
        meanRadius += ppRadius[latest][k];
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    meanSignal /= n;
    meanRadius /= n;
    // A flat profile would divide by zero, so its range is taken as 1. For values 0.2, 0.4 and 0.6
    // the mean is 0.4 and the range 0.4, which gives -0.5, 0 and 0.5.
    const float range = highest != lowest ? highest - lowest : 1.0f;
    for (int k = s.first; k <= s.last; ++k) {
        const std::size_t at = static_cast<std::size_t>(k - s.first) + 1;
        const float v = EqComparisonValue(latest, k);
        s.relativeSignal[at] = EqComparisonValueValid(latest, k)
                                   ? static_cast<float>((v - meanSignal) / range)
                                   : v / range;
        s.radiusOffset[at] = static_cast<float>(ppRadius[latest][k] - meanRadius);
    }
}

// Needs at least two scans, since the scan before the latest is read at index n - 2;
// ComputeEqTestResults checks this with Computed().
void ComputeSeries(EqSeries& s) {
    const int n = static_cast<int>(s.scans.size());
    const int latest = s.Latest();
    s.timeDifference.assign(static_cast<std::size_t>(n), 0.0f);
    s.recordedHours.assign(static_cast<std::size_t>(n), 0.0f);
    s.rmsd.assign(static_cast<std::size_t>(n), 0.0f);
    const double latestTime = pScanHeaders[latest].dRecordedTime;
    // Result k belongs to scans[k - 1], as the results are 1-based and the scan list is not. A
    // scan recorded at 7200 s with the latest at 18000 s gives 2 recorded hours and a time
    // difference of -3 hours.
    for (int k = 1; k <= n - 1; ++k) {
        const int scan = s.scans[static_cast<std::size_t>(k) - 1];
        const double recorded = pScanHeaders[scan].dRecordedTime;
        s.recordedHours[k] = static_cast<float>(recorded / 3600.0);
        s.timeDifference[k] = static_cast<float>((recorded - latestTime) / 3600.0);
        s.rmsd[k] = ScanPairRmsd(scan, latest, s.first, s.last);
    }
    // ScanPairRmsd appends its points, so each array is reset to just the unused element 0. This
    // also drops the points of an earlier computation.
    s.differenceRadius.assign(1, 0.0f);
    s.differenceValue.assign(1, 0.0f);
    s.fLastRmsd = ScanPairRmsd(s.scans[static_cast<std::size_t>(n) - 2], latest, s.first, s.last,
                               &s.differenceRadius, &s.differenceValue);
    ComputeRelativeSignal(s);
}

// path with "_<number>" appended to its base name, its extension kept.
std::string NumberedPath(const std::string& path, int number) {
    const std::filesystem::path p(path);
    std::filesystem::path numbered = p.parent_path() / p.stem();
    numbered += "_";
    numbered += std::to_string(number);
    numbered += p.extension();
    return numbered.string();
}

}  // namespace

std::string ScanFileExtension(int scan) {
    const std::string& name = ppFileNames[scan];
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// Reads the leading digits in base 10, so zeros in front do not turn the number octal: "00012.RA1"
// gives 12. A base name that starts with a letter gives 0.
int ScanFileNumber(int scan) {
    const std::string& name = ppFileNames[scan];
    const std::string base = name.substr(0, name.rfind('.'));
    return static_cast<int>(std::strtol(base.c_str(), nullptr, 10));
}

bool IsExcludedEqSeries(int scan) {
    return InList(EqTestSeries.excluded, scan);
}

// The sort does not consult this list; bIncluded follows from the exclusion list alone.
bool IsIncludedEqSeries(int scan) {
    return InList(EqTestSeries.includedPairs, scan);
}

// Only the scan lists change places. Ranges, flags and results stay at their positions in the
// table.
void SwapEqSeries(int a, int b) {
    std::swap(EqTestSeries.series[static_cast<std::size_t>(a)].scans,
              EqTestSeries.series[static_cast<std::size_t>(b)].scans);
}

int SortIntoEqSeries() {
    EqTestSeriesTable& table = EqTestSeries;
    // The compared ranges stay with the series' places across a re-sort.
    std::vector<std::pair<int, int>> ranges;
    for (const EqSeries& s : table.series) {
        ranges.emplace_back(s.first, s.last);
    }
    table.series.clear();
    table.bEqSeriesOneCell = 1;
    int recordedCell = 0;
    for (const EqSubset& subset : GroupEqScans(kSeriesTolerance)) {
        EqSeries s = SeriesOfSubset(subset);
        // A series with a single scan has nothing to compare and does not affect the one-cell
        // flag. Series of several scans in cells 1, 1 and 2 clear it.
        if (s.scans.size() > 1 && table.bEqSeriesOneCell) {
            const int cell = pScanHeaders[s.scans.front()].iCell;
            if (recordedCell == 0) {
                recordedCell = cell;
            } else if (cell != recordedCell) {
                table.bEqSeriesOneCell = 0;
            }
        }
        table.series.push_back(std::move(s));
    }
    if (table.series.empty()) {
        table.extensions.clear();
        return 0;
    }
    if (!bUseSpeedSteps) {
        OrderBySpeed(table.series);
    }
    // Ranges are put back after the ordering, so they go by final position. Series beyond the
    // earlier count keep 0 and are filled by FillEqSeriesRanges.
    for (std::size_t k = 0; k < table.series.size() && k < ranges.size(); ++k) {
        std::tie(table.series[k].first, table.series[k].last) = ranges[k];
    }
    MarkCurrentSpeed(table.series);
    ListExtensions(table);
    // The flag is set anew on every sort, so an exclusion lasts only through the excluded list.
    for (EqSeries& s : table.series) {
        s.bIncluded = IsExcludedEqSeries(s.scans.front()) ? 0 : 1;
    }
    FindTopSpeeds(table);
    return table.nSeries();
}

float ScanPairRmsd(int a, int b, int first, int last, std::vector<float>* radius,
                   std::vector<float>* difference) {
    if (a == b || a < 1 || b < 1 || a > nScans || b > nScans || pnPoints[b] < 1) {
        return 0.0f;
    }
    first = std::max(first, 1);
    last = std::min(last, pnPoints[b]);
    const int count = last - first + 1;
    if (count < 1) {
        return 0.0f;
    }
    const std::vector<float> va = EqComparisonValues(a);
    const std::vector<float> vb = EqComparisonValues(b);
    std::vector<float> onB(vb.size(), 0.0f);
    // The two scans may have different radii, so scan a is brought onto b's grid before points are
    // compared by index.
    InterpolateOntoGrid(pnPoints[b], ppRadius[b], onB.data(), pnPoints[a], ppRadius[a], va.data());
    double offset = 0.0;
    for (int k = first; k <= last; ++k) {
        offset += vb[k] - onB[k];
    }
    offset /= count;
    double sum = 0.0;
    for (int k = first; k <= last; ++k) {
        // The offset is the mean of vb - onB, so adding it makes the differences average zero.
        // With onB 1.0, 1.2 and vb 1.5, 1.9 the offset is 0.6, the differences are 0.1 and -0.1,
        // and the rms is 0.1.
        const double d = (onB[k] - vb[k]) + offset;
        sum += d * d;
        if (radius && difference) {
            radius->push_back(ppRadius[b][k]);
            difference->push_back(static_cast<float>(d));
        }
    }
    return sum > 0.0 ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
}

void FillEqSeriesRanges() {
    for (EqSeries& s : EqTestSeries.series) {
        // A range with both ends set is kept, which preserves ranges carried over by a re-sort. If
        // either end is 0, both are replaced.
        if (s.first != 0 && s.last != 0) {
            continue;
        }
        const int latest = s.Latest();
        s.first = piFitFirst[latest] > 0 ? piFitFirst[latest] : 1;
        s.last = piFitLast[latest] > 0 ? std::min(piFitLast[latest], pnPoints[latest])
                                       : pnPoints[latest];
    }
}

bool ComputeEqTestResults() {
    EqTestSeriesTable& table = EqTestSeries;
    // The default of -1 never equals a series count, so nothing is computed until resultsFor has
    // been set to the current number.
    if (table.resultsFor != table.nSeries()) {
        return false;
    }
    for (EqSeries& s : table.series) {
        if (s.Computed()) {
            ComputeSeries(s);
        }
    }
    return true;
}

// Clearing the series also discards their compared ranges, so the next sort has none to carry
// over.
void FreeEqTestArrays() {
    EqTestSeries.series.clear();
    EqTestSeries.resultsFor = -1;
}

// The number in a file name is the 1-based position in the table, so skipped series leave gaps:
// with the second of three excluded, the files end in _1 and _3.
int SaveEqTestFiles(const std::string& path) {
    int written = 0;
    for (int k = 1; k <= EqTestSeries.nSeries(); ++k) {
        const EqSeries& s = EqTestSeries.series[static_cast<std::size_t>(k) - 1];
        if (!s.bIncluded || !s.Computed()) {
            continue;
        }
        const std::string name = NumberedPath(path, k);
        const platform::WriteResult result = platform::replaceFileWhole(name, [&](std::FILE* f) {
            // Element 0 is the unused one, so a series of n computed scans gives n - 1 lines.
            for (std::size_t j = 1; j < s.rmsd.size(); ++j) {
                std::fprintf(f, "%f %f %f\n", s.recordedHours[j], s.timeDifference[j], s.rmsd[j]);
            }
        });
        if (!result) {
            SayWriteFailed("Attention: could not open " + name, "Error", result);
            break;
        }
        ++written;
    }
    return written;
}
