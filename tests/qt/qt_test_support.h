// Helpers of the Qt tests: a dialog's control by its id, a fixture that
// installs a fresh Qt back end (with settings and scratch folders of the
// test's own), a window handler that records what it is given, running the
// message loop until a condition holds, and a script for the modal windows
// that open.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/template_dialog.h"
#include "support/test_watchdog.h"

namespace velmor_qt_test {

// How long a test waits for an event before it gives up, in the time the
// watchdog counts (wall-clock time less the program's waits for a processor),
// far beyond what any event takes. A busy machine keeps the program waiting
// for a processor, which is not counted, so a wait ends on its event however
// loaded the machine is; one whose event never comes ends here, its test
// failed alone, long before the watchdog's limit, which would end the whole
// program.
inline constexpr int kWaitLimitMs = 60000;

// How long a test waits for a command that computes (a Run, a Fit, a Lamm
// solution) to end, in the time the watchdog counts: half the watchdog's
// limit of a test, five minutes by default, generous for a whole fit in a
// sanitized build. A command that never ends fails its own test there, with
// the time the test ran before the wait still inside the watchdog's limit.
inline int commandWaitLimitMs() {
    return static_cast<int>(std::chrono::milliseconds(TestTimeLimit()).count() / 2);
}

// A limit of the time the program runs from now on, counted as the
// watchdog counts a test's time.
class WaitLimit {
  public:
    explicit WaitLimit(int limitMs) : limit_(std::chrono::milliseconds(limitMs)) {}
    bool expired() { return running_.Elapsed() >= limit_; }

  private:
    RunningTime running_;
    std::chrono::milliseconds limit_;
};

// Runs Qt's events (not the program's message loop) until done holds; false
// when it did not within the limit (milliseconds as WaitLimit counts them).
inline bool processEventsUntil(const std::function<bool()>& done, int limitMs = kWaitLimitMs) {
    if (done()) {
        return true;
    }
    WaitLimit limit(limitMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || limit.expired()) {
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    return done();
}

// The control of a dialog made from a template, by its id.
template <class Widget>
Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(platform::qt::controlObjectName(id));
}

class Recorder : public platform::WindowHandler {
  public:
    std::vector<platform::Message> messages;
    int paints = 0;
    std::function<void(const platform::Message&)> react;
    std::function<bool(platform::Canvas&)> paint;

    void onMessage(const platform::Message& message) override {
        messages.push_back(message);
        if (react) {
            react(message);
        }
    }
    bool onPaint(platform::Canvas& canvas, bool, platform::Rect) override {
        ++paints;
        return paint ? paint(canvas) : true;
    }
    std::vector<int> commands() const {
        std::vector<int> ids;
        for (const platform::Message& m : messages) {
            if (m.kind == platform::Msg::Command) {
                ids.push_back(m.code);
            }
        }
        return ids;
    }
};

class QtFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test has settings and scratch folders of its own.
        ASSERT_TRUE(userFolders_.isValid());
        qputenv("XDG_CONFIG_HOME", userFolders_.filePath("config").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", userFolders_.filePath("cache").toLocal8Bit());
        backend = makeBackend();
        platform::installBackend(backend.get());
    }
    void TearDown() override {
        platform::installBackend(nullptr);
        backend.reset();
        QCoreApplication::processEvents();
    }

    // The back end the test runs on: the program's own, unless a fixture
    // whose name says so replaces it.
    virtual std::unique_ptr<platform::qt::QtBackend> makeBackend() {
        return std::make_unique<platform::qt::QtBackend>();
    }

    platform::qt::QtWindow& window() { return backend->window(); }
    QWidget& client() { return backend->window().client(); }

    // Shows the main window and waits until it is on screen and active.
    void showWindow() {
        window().frame().show();
        window().frame().activateWindow();
        window().client().setFocus();
        EXPECT_TRUE(processEventsUntil([&] { return window().frame().isActiveWindow(); }))
            << "the main window did not become active";
    }

    // Runs the message loop with the handler until done holds; false when it
    // did not within the limit (milliseconds as WaitLimit counts them). At
    // the limit the loop is asked to end and Escape is pressed on the main
    // window, once: a command still computing inside the handler (whose
    // looks at the queue let this wait see its limit) stops as a user stops
    // it, and the loop ends when the command has returned to it.
    bool runUntil(platform::WindowHandler& handler, const std::function<bool()>& done,
                  int limitMs = kWaitLimitMs) {
        WaitLimit limit(limitMs);
        QTimer poll;
        bool ended = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done()) {
                platform::postQuit(0);
            } else if (!ended && limit.expired()) {
                ended = true;
                platform::postQuit(1);
                const QString escape(QChar(0x1b));
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QCoreApplication::postEvent(
                        &window().frame(),
                        new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier, escape));
                }
            }
        });
        poll.start(5);
        return platform::runMessageLoop(handler) == 0;
    }

    std::unique_ptr<platform::qt::QtBackend> backend;

  private:
    QTemporaryDir userFolders_;
};

// Acts on the modal windows as they open, one action each, in order. A modal
// window with no action left is rejected and counted as unexpected. Of the
// scripts alive at once only the newest acts, so a finished script kept in
// scope does not take the window meant for the next one.
class ModalScript {
  public:
    using Action = std::function<void(QWidget*)>;
    explicit ModalScript(std::vector<Action> actions) : actions_(actions.begin(), actions.end()) {
        Live().push_back(this);
        QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
        timer_.start(20);
    }
    ~ModalScript() { std::erase(Live(), this); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    int unexpected() const { return unexpected_; }
    bool finished() const { return actions_.empty(); }

  private:
    static std::vector<ModalScript*>& Live() {
        static std::vector<ModalScript*> live;
        return live;
    }
    void step() {
        if (Live().back() != this) {
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) {
            return;
        }
        last_ = modal;
        if (actions_.empty()) {
            ++unexpected_;
            // Named on the error stream, so that a failed count says which
            // window the script did not expect.
            const auto* box = qobject_cast<QMessageBox*>(modal);
            std::fprintf(stderr, "unexpected window \"%s\": %s\n",
                         modal->windowTitle().toStdString().c_str(),
                         box ? box->text().toStdString().c_str() : "");
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        Action action = std::move(actions_.front());
        actions_.pop_front();
        action(modal);
    }

    std::deque<Action> actions_;
    QPointer<QWidget> last_;
    int unexpected_ = 0;
    QTimer timer_;
};

inline platform::MenuItem menuItem(std::string text, int id,
                                   std::vector<platform::MenuItem> popup = {}) {
    platform::MenuItem item;
    item.text = std::move(text);
    item.id = id;
    item.popup = std::move(popup);
    return item;
}

// Saves a picture a test took, for a person to look at: into
// VELMOR_SCREENSHOT_DIR when it is set, else into "velmor-screens" in the
// system's temporary folder. Returns whether it was written.
inline bool saveScreenshot(const QImage& picture, const QString& name) {
    QString folder = QDir::temp().filePath("velmor-screens");
    if (const QByteArray chosen = qgetenv("VELMOR_SCREENSHOT_DIR"); !chosen.isEmpty()) {
        folder = QString::fromLocal8Bit(chosen);
    }
    QDir().mkpath(folder);
    return picture.save(folder + "/" + name);
}

inline platform::Message message(platform::Msg kind, int code = 0) {
    platform::Message m;
    m.kind = kind;
    m.code = code;
    return m;
}

}  // namespace velmor_qt_test
