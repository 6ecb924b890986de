// The headless session's printing: the print and page set-up dialogs are
// questions of the script, and every printed page is recorded with its
// picture.
#include "platform/headless/session_impl.h"

namespace platform::headless {

namespace {

using Kind = ScriptEntry::Kind;

// Asks the script about a dialog of printing; true on OK.
bool answered(Session::Impl& impl, Event::Kind kind, std::string_view jobName) {
    std::lock_guard lock(impl.mutex);
    Event e;
    e.kind = kind;
    e.caption = jobName;
    const ScriptEntry entry = takeEntry(impl, e, {Kind::Print, Kind::Cancel});
    e.answer = entry.button;
    impl.transcript.push_back(std::move(e));
    return entry.button == IdOk;
}

void recordPage(Session::Impl& impl, std::string_view jobName, std::string_view path,
                const PageDrawer& draw) {
    MetafileRecorder recorder({0, 0, Session::kPageSize.cx, Session::kPageSize.cy});
    draw(recorder, Session::kPageSize);
    Event e;
    e.kind = Event::Kind::Print;
    e.caption = jobName;
    e.text = path;
    e.picture = recorder.close();
    record(impl, std::move(e));
}

}  // namespace

PrintResult Session::printPage(std::string_view jobName, const PageDrawer& draw) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->printerMade = true;
    }
    if (!answered(*impl_, Event::Kind::PrintDialog, jobName)) {
        return PrintResult::Cancelled;
    }
    recordPage(*impl_, jobName, {}, draw);
    return PrintResult::Printed;
}

bool Session::printerSetup() {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->printerMade) {
            return false;
        }
    }
    return answered(*impl_, Event::Kind::PrinterSetup, {});
}

PrintResult Session::printPageToPdf(std::string_view path, std::string_view jobName,
                                    const PageDrawer& draw) {
    if (path.empty()) {
        return PrintResult::Failed;
    }
    recordPage(*impl_, jobName, path, draw);
    return PrintResult::Printed;
}

}  // namespace platform::headless
