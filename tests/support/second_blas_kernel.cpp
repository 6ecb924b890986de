// Runs a test program under a kernel of OpenBLAS whose arithmetic differs from
// the one OpenBLAS picks in this environment, so that a number a test pins to
// one kernel's rounding fails there.
//
//   velmor_second_blas_kernel <program> [arguments...]
//
// The first kernel is the one this process got from OpenBLAS under the
// environment it inherited (the processor's own choice, or OPENBLAS_CORETYPE
// when set), which is the kernel the program's ordinary run uses. The second
// is Sandybridge (AVX without FMA), or Haswell (AVX2 with FMA) when the first
// is Sandybridge, or Nehalem (SSE) where the processor has neither. Kernels
// that sum the same way count as one arithmetic: SkylakeX, Cooperlake and
// SapphireRapids give bit-identical dsyrk, dgemm, dpotrf and dtrsv results, as
// do Haswell and Zen, so a second run under a sibling of the first would
// check nothing. The two kernels are named before the program starts; the
// second is confirmed by asking OpenBLAS in a child process under it, since
// OpenBLAS falls back to its own choice for a name it does not know.
#include <cblas.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kCoreNameFlag = "--blas-core-name";

std::string Lowercase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// The kernels known to give the same bits as another, by group.
bool SameArithmetic(std::string_view a, std::string_view b) {
    static const std::vector<std::vector<std::string_view>> kSiblings = {
        {"skylakex", "cooperlake", "sapphirerapids"}, {"haswell", "zen"}};
    const std::string la = Lowercase(a);
    const std::string lb = Lowercase(b);
    if (la == lb) {
        return true;
    }
    for (const auto& group : kSiblings) {
        bool has_a = false;
        bool has_b = false;
        for (std::string_view member : group) {
            has_a = has_a || member == la;
            has_b = has_b || member == lb;
        }
        if (has_a && has_b) {
            return true;
        }
    }
    return false;
}

struct Candidate {
    const char* kernel;
    bool runs_here;
};

std::optional<std::string> SecondKernel(std::string_view first) {
    const std::array<Candidate, 3> candidates = {{
        {"Sandybridge", __builtin_cpu_supports("avx") != 0},
        {"Haswell", __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")},
        {"Nehalem", __builtin_cpu_supports("sse4.2") != 0},
    }};
    for (const Candidate& c : candidates) {
        if (c.runs_here && !SameArithmetic(first, c.kernel)) {
            return std::string(c.kernel);
        }
    }
    return std::nullopt;
}

// The kernel OpenBLAS picks in a child process under OPENBLAS_CORETYPE=kernel.
std::string CoreNameUnder(const char* self, const std::string& kernel) {
    const std::string command =
        "OPENBLAS_CORETYPE='" + kernel + "' '" + self + "' " + std::string(kCoreNameFlag);
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return {};
    }
    std::array<char, 128> line{};
    std::string name;
    if (std::fgets(line.data(), static_cast<int>(line.size()), child) != nullptr) {
        name = line.data();
    }
    pclose(child);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.pop_back();
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1] == kCoreNameFlag) {
        std::printf("%s\n", openblas_get_corename());
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const std::string first = openblas_get_corename();
    const std::optional<std::string> second = SecondKernel(first);
    if (!second) {
        std::fprintf(stderr,
                     "second BLAS kernel: none of another arithmetic than %s runs on this "
                     "processor\n",
                     first.c_str());
        return 1;
    }
    const std::string confirmed = CoreNameUnder(argv[0], *second);
    if (Lowercase(confirmed) != Lowercase(*second)) {
        std::fprintf(stderr, "second BLAS kernel: OpenBLAS ran %s when asked for %s\n",
                     confirmed.empty() ? "nothing" : confirmed.c_str(), second->c_str());
        return 1;
    }
    std::printf("BLAS kernels compared: %s in the program's own run, %s in this one\n",
                first.c_str(), confirmed.c_str());
    std::fflush(stdout);
    setenv("OPENBLAS_CORETYPE", second->c_str(), 1);
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 1;
}
