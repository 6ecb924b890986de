// The headless session's printing: the print and page set-up dialogs are
// questions of the script, and every printed page is recorded with its
// picture.
#include "platform/headless/session_impl.h"

namespace platform::headless {

namespace {

using EntryKind = ScriptEntry::Kind;

// Asks the script about a dialog of printing; the entry that answered it
// (OK or Cancel, and the file of a print to a file).
ScriptEntry answered(Session::Impl& impl, Event::Kind kind, std::string_view jobName,
                     std::string_view offeredFile = {}) {
    std::lock_guard lock(impl.mutex);
    Event e;
    e.kind = kind;
    e.caption = jobName;
    e.initial = offeredFile;
    const ScriptEntry entry = takeEntry(impl, e, {EntryKind::Print, EntryKind::Cancel});
    e.answer = entry.button;
    if (!entry.paths.empty()) {
        e.detail = entry.paths.front();
    }
    impl.transcript.push_back(std::move(e));
    return entry;
}

std::shared_ptr<const Metafile> drawnPage(const PageDrawer& draw) {
    MetafileRecorder recorder({0, 0, Session::kPageSize.cx, Session::kPageSize.cy});
    draw(recorder, Session::kPageSize);
    return recorder.close();
}

void recordPage(Session::Impl& impl, std::string_view jobName, std::string_view path,
                std::shared_ptr<const Metafile> picture) {
    Event e;
    e.kind = Event::Kind::Print;
    e.caption = jobName;
    e.text = path;
    e.picture = std::move(picture);
    record(impl, std::move(e));
}

// A page printed into a file: the page is drawn, and a line naming the job
// stands for the PDF. It is written as every file is (replaceFileWhole), so
// a file that cannot be written fails with the system's reason.
PrintOutcome printedToFile(Session::Impl& impl, std::string_view path, std::string_view jobName,
                           const PageDrawer& draw) {
    if (path.empty()) {
        return {PrintResult::Failed, {}, "no file name was given"};
    }
    std::shared_ptr<const Metafile> picture = drawnPage(draw);
    const WriteResult written =
        replaceFileWhole(path, "headless page of " + std::string(jobName) + "\n");
    if (!written) {
        return {PrintResult::Failed, std::string(path), written.reason};
    }
    recordPage(impl, jobName, path, std::move(picture));
    return {PrintResult::Printed, std::string(path), {}};
}

}  // namespace

PrintOutcome Session::printPage(std::string_view jobName, const PageDrawer& draw,
                                std::string_view suggestedFile) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->printerMade = true;
    }
    const ScriptEntry entry = answered(*impl_, Event::Kind::PrintDialog, jobName, suggestedFile);
    if (entry.button != IdOk) {
        return {PrintResult::Cancelled, {}, {}};
    }
    if (!entry.paths.empty()) {
        return printedToFile(*impl_, entry.paths.front(), jobName, draw);
    }
    recordPage(*impl_, jobName, {}, drawnPage(draw));
    return {PrintResult::Printed, {}, {}};
}

bool Session::printerSetup() {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->printerMade) {
            return false;
        }
    }
    return answered(*impl_, Event::Kind::PrinterSetup, {}).button == IdOk;
}

PrintOutcome Session::printPageToPdf(std::string_view path, std::string_view jobName,
                                     const PageDrawer& draw) {
    return printedToFile(*impl_, path, jobName, draw);
}

}  // namespace platform::headless
