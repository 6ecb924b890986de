/*
 * Builds the closing words in layers: the count sits inside the stop sentence, which in turn
 * follows the reason or the text of the failure.
 */
#include "app/commands/series_stopped_text.h"

std::string SetsWrittenText(int written) {
    // Zero takes the plural: "0 sets written".
    return std::to_string(written) + (written == 1 ? " set written" : " sets written");
}

std::string SeriesStoppedText(int written) {
    return "series stopped: " + SetsWrittenText(written);
}

std::string SeriesStoppedText(const std::string& why, int written) {
    return why + "\n" + SeriesStoppedText(written);
}

NumericalFailure SeriesStoppedBy(const NumericalFailure& failure, int written) {
    return NumericalFailure(SeriesStoppedText(failure.what(), written));
}
