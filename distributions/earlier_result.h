// The result a Run or a Fit shows when it starts: the distribution with its
// plot, the fits with the noise solved with them, and the s grid file beside
// the data. A command that computes a new result replaces it only when it
// finishes; one that ends without a result of its own (refused, stopped or
// failed) puts the earlier one back, so that it stays shown and can be saved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/file_as_before.h"

class DistributionCopy;

class EarlierResult {
  public:
    // Copies the result now shown, with `distribution` the distribution too;
    // the command works on the result shown as before.
    explicit EarlierResult(bool distribution);
    ~EarlierResult();
    EarlierResult(const EarlierResult&) = delete;
    EarlierResult& operator=(const EarlierResult&) = delete;

    // Shows the earlier result again in place of whatever the command left:
    // the distribution drawn from its copy where the command changed it
    // (none where none was shown; left as drawn where it is unchanged), the
    // fits and noise, and the grid file as it was (or none where there was
    // none).
    void PutBack();

  private:
    std::unique_ptr<DistributionCopy> distribution_;
    int kernelComponents_ = 0;
    int components2D_ = 0;
    std::vector<std::vector<float>> fits_;
    std::vector<float> tiNoise_;
    std::vector<float> riNoise_;
    std::uint8_t fitCurvesValid_ = 0;
    platform::FileAsBefore gridFile_;
};
