#include "distributions/distribution_save_2d.h"

#include <cstdio>

#include "distributions/grid_arrays.h"
#include "numerics/error_box.h"
#include "state/continuous_model_settings.h"

namespace {

void sayFailed(const char* what, const std::string& path) {
    char text[700];
    std::snprintf(text, sizeof text, "\n\aAttention: could not %s %s", what, path.c_str());
    ErrorBox(text, 0);
}

}  // namespace

bool Save2DDistribution(const std::string& path) {
    const int n = n2DComponents < n2DArrayPoints ? n2DComponents : n2DArrayPoints;
    if (n < 1 || !p2DValues || !p2DS || !p2DMass || !p2DFf0 || !p2DD || !p2DRh) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        sayFailed("open", path);
        return false;
    }
    bool ok = true;
    for (int i = 1; i <= n && ok; ++i) {
        ok = std::fprintf(file, "%e %e %e %e %e %e\n", p2DS[i], p2DMass[i], p2DFf0[i], p2DD[i],
                          p2DRh[i], p2DValues[i]) > 0;
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        sayFailed("write", path);
    }
    return ok;
}
