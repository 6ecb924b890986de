// What was derived from a parked data set and shown with it (its
// distribution), set aside with the set so that the set comes back as it was
// shown.
#pragma once

class ParkedAnalysis {
  public:
    ParkedAnalysis() = default;
    // Frees the parked analysis unless it was put back.
    virtual ~ParkedAnalysis() = default;
    ParkedAnalysis(const ParkedAnalysis&) = delete;
    ParkedAnalysis& operator=(const ParkedAnalysis&) = delete;

    // Shows the parked analysis again in place of whatever was shown since.
    virtual void PutBack() = 0;
};
