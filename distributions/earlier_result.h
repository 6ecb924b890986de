// The result a Run or a Fit shows when it starts: the distribution with its
// plot, the fits with the noise solved with them, and the s grid file beside
// the data. A command that computes a new result replaces it only when it
// finishes; one that ends without a result of its own (refused, stopped or
// failed) puts the earlier one back, so that it stays shown and can be saved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/parked_analysis.h"
#include "platform/file_as_before.h"

class EarlierResult {
  public:
    // Takes the result now shown. With `distribution`, the distribution is
    // set aside as it is drawn and the command works on a copy of its arrays
    // (a run that reuses its grid or forward-simulates the distribution held
    // finds them as they were).
    explicit EarlierResult(bool distribution);
    // Frees the distribution set aside unless it was put back.
    ~EarlierResult();
    EarlierResult(const EarlierResult&) = delete;
    EarlierResult& operator=(const EarlierResult&) = delete;

    // Shows the earlier result again in place of whatever the command left:
    // the distribution as it was drawn, the fits and noise, and the grid file
    // as it was (or none where there was none).
    void PutBack();

  private:
    std::unique_ptr<ParkedAnalysis> distribution_;
    // No distribution was shown: none is shown after a command without a
    // result either.
    bool noneBefore_ = false;
    int kernelComponents_ = 0;
    int components2D_ = 0;
    std::vector<std::vector<float>> fits_;
    std::vector<float> tiNoise_;
    std::vector<float> riNoise_;
    std::uint8_t fitCurvesValid_ = 0;
    platform::FileAsBefore gridFile_;
};
