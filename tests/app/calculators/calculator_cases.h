// The calculators of the Calculator submenu as a user runs them from the
// menu: each with the number of prompts it asks in each data state, what
// comes before its prompts (the sequence calculator's text window) and what
// follows its result (the s(20,w) calculator's question).
#pragma once

#include <functional>
#include <regex>
#include <string>
#include <tuple>

#include "app/data_states_fixture.h"
#include "platform/headless/headless.h"

struct CalculatorCase {
    const char* name;
    int command;
    // Prompts asked with nothing loaded, velocity scans, equilibrium scans
    // and light-scattering data, in the order of kDataStates.
    int prompts[4];
    // Script entries before the first prompt and after the result.
    std::function<void(platform::headless::Session&)> before = {};
    std::function<void(platform::headless::Session&)> after = {};

    int PromptsIn(DataState state) const { return prompts[static_cast<int>(state)]; }
};

// True when the text shows a number that is none: nan or inf, in any case
// and with any sign, as printf writes them.
inline bool ShowsNanOrInf(const std::string& text) {
    static const std::regex pattern("(^|[^A-Za-z])[-+]?(nan|inf)([^A-Za-z]|$)", std::regex::icase);
    return std::regex_search(text, pattern);
}

inline void PrintTo(const CalculatorCase& c, std::ostream* os) {
    *os << c.name;
}

// A sequence with two cysteines, so that all four prompts are asked.
inline constexpr const char* kCalculatorSequence = "MKWVTFISLLCLFSSAYSRGVFRRC";

inline const CalculatorCase kCalculatorCases[] = {
    {"ShapesFromFf0", 547, {3, 3, 3, 3}},
    {"FrictionForce", 578, {7, 7, 7, 7}},
    {"AxialFrictionalRatios", 270, {7, 7, 7, 7}},
    {"DiffusionalSpreadRatio", 889, {9, 7, 7, 9}},
    {"SofMSphere", 276, {5, 5, 5, 5}},
    {"SofRhSphere", 830, {5, 5, 5, 5}},
    {"RhOfSSphere", 831, {5, 5, 5, 5}},
    {"MofS", 606, {2, 2, 2, 2}},
    {"S20w",
     582,
     {5, 5, 5, 5},
     {},
     [](platform::headless::Session& s) {
         s.answer(platform::IdNo, "transform another s-value under same conditions?");
     }},
    {"RadialDilution", 461, {0, 1, 1, 0}},
    {"Pressure", 463, {0, 0, 0, 0}},
    {"VarianceRatio", 272, {3, 3, 3, 3}},
    {"SwSecondMoment", 462, {0, 0, 0, 0}},
    {"SwDifferentialSecondMoment", 545, {0, 0, 0, 0}},
    {"VbarFromSequence",
     895,
     {4, 4, 4, 4},
     [](platform::headless::Session& s) { s.text(kCalculatorSequence); }},
};

// The name of a calculator test over one calculator in one data state.
struct CalculatorInStateName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + "_" +
               DataStateTestName(std::get<1>(info.param));
    }
};
