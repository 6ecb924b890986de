// The headless main window: menu model, window state and recorded drawing.
#include "platform/headless/headless_window.h"

#include <algorithm>

#include "platform/headless/headless.h"

namespace platform::headless {

namespace {

// Applies f to every item with the id, in every popup; returns how many.
template <class F>
int forEachItem(std::vector<MenuItem>& items, int id, F&& f) {
    int count = 0;
    for (MenuItem& item : items) {
        // Id 0 never matches, so items without an id of their own cannot be changed as a group by
        // mistake; their popups are still searched.
        if (id != 0 && item.id == id) {
            f(item);
            ++count;
        }
        // The popup of a matching item is searched too, so items sharing an id are all changed,
        // however deep they lie.
        count += forEachItem(item.popup, id, f);
    }
    return count;
}

// Searches depth first: an item comes before its popup, and its popup before the next sibling. The
// pointer leads into the menu tree itself, so callers use it only while they hold mutex_; a menu
// change could leave it dangling.
const MenuItem* findItem(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (id != 0 && item.id == id) {
            return &item;
        }
        if (const MenuItem* inner = findItem(item.popup, id)) {
            return inner;
        }
    }
    return nullptr;
}

bool insertBefore(std::vector<MenuItem>& items, int anchorId, const MenuItem& item) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (anchorId != 0 && it->id == anchorId) {
            items.insert(it, item);
            // Stopping here keeps the insertion to one place and is also needed because insert()
            // invalidates the iterator.
            return true;
        }
        if (insertBefore(it->popup, anchorId, item)) {
            return true;
        }
    }
    return false;
}

int eraseItems(std::vector<MenuItem>& items, int id) {
    int count = 0;
    for (MenuItem& item : items) {
        // Popups are cleared before this level, so matches inside an item about to go are counted
        // as well. An item with id 7 whose popup holds another 7 gives 1 + 1 = 2.
        count += eraseItems(item.popup, id);
    }
    // Unlike the searches above, this has no test for id 0; deleteItem keeps 0 out, which would
    // otherwise remove the items that have no id.
    const auto removed = std::erase_if(items, [id](const MenuItem& m) { return m.id == id; });
    return count + static_cast<int>(removed);
}

}  // namespace

// A canvas on the client area that hands its recording to the window when
// it is destroyed.
class HeadlessWindow::DirectCanvas : public MetafileRecorder {
  public:
    DirectCanvas(HeadlessWindow& window, Size size)
        : MetafileRecorder({0, 0, size.cx, size.cy}), window_(window) {}
    // Closes the recording while the base recorder still exists. keepDirectDrawing locks the
    // window's mutex, so a canvas must be destroyed before its window and never while that mutex
    // is held.
    ~DirectCanvas() override { window_.keepDirectDrawing(close()); }

  private:
    HeadlessWindow& window_;
};

HeadlessWindow::HeadlessWindow(Session& session) : session_(session) {}

HeadlessWindow::~HeadlessWindow() = default;

void HeadlessWindow::setTitle(std::string_view title) {
    std::lock_guard lock(mutex_);
    title_ = title;
}

std::string HeadlessWindow::title() const {
    std::lock_guard lock(mutex_);
    return title_;
}

void HeadlessWindow::setMenu(std::vector<MenuItem> menu, std::vector<Accel> accelerators) {
    std::lock_guard lock(mutex_);
    menu_ = std::move(menu);
    accelerators_ = std::move(accelerators);
}

bool HeadlessWindow::checkItem(int id, bool on) {
    std::lock_guard lock(mutex_);
    return forEachItem(menu_, id, [on](MenuItem& item) { item.checked = on; }) > 0;
}

bool HeadlessWindow::enableItem(int id, bool on) {
    std::lock_guard lock(mutex_);
    return forEachItem(menu_, id, [on](MenuItem& item) { item.grayed = !on; }) > 0;
}

bool HeadlessWindow::insertItemBefore(int anchorId, const MenuItem& item) {
    std::lock_guard lock(mutex_);
    return insertBefore(menu_, anchorId, item);
}

bool HeadlessWindow::deleteItem(int id) {
    std::lock_guard lock(mutex_);
    return id != 0 && eraseItems(menu_, id) > 0;
}

Size HeadlessWindow::clientSize() const {
    std::lock_guard lock(mutex_);
    return clientSize_;
}

// Only counts the request: no paint follows by itself, and a test that wants one calls paint().
void HeadlessWindow::invalidate(bool) {
    std::lock_guard lock(mutex_);
    ++invalidateCount_;
}

std::unique_ptr<Canvas> HeadlessWindow::clientCanvas() {
    // The canvas keeps the client size of this moment; a later setClientSize does not alter its
    // bounds. clientSize() takes and releases the lock itself.
    return std::make_unique<DirectCanvas>(*this, clientSize());
}

void HeadlessWindow::setCursor(Cursor shape) {
    std::lock_guard lock(mutex_);
    cursor_ = shape;
}

void HeadlessWindow::captureMouse(bool on) {
    std::lock_guard lock(mutex_);
    captured_ = on;
}

void HeadlessWindow::setTimer(int id, int periodMs) {
    // The clock is read before locking, so the window's mutex is not held during a call into the
    // session.
    const std::uint32_t now = session_.tickCountMs();
    std::lock_guard lock(mutex_);
    // A period below 1 becomes 1 ms; takeDueTimers relies on this, since a period of 0 would keep
    // its catch-up loop from ending. Setting an id again replaces its period and starts it afresh
    // from now.
    timers_[id] = std::max(1, periodMs);
    timerDue_[id] = now + static_cast<std::uint32_t>(timers_[id]);
}

void HeadlessWindow::killTimer(int id) {
    std::lock_guard lock(mutex_);
    timers_.erase(id);
    timerDue_.erase(id);
}

std::vector<int> HeadlessWindow::takeDueTimers(std::uint32_t now) {
    std::lock_guard lock(mutex_);
    std::vector<int> due;
    for (auto& [id, at] : timerDue_) {
        if (at > now) {
            continue;
        }
        due.push_back(id);
        // setTimer and killTimer change both maps together, so the id is present here and the
        // lookup adds no entry.
        const auto period = static_cast<std::uint32_t>(timers_[id]);
        // Skips the periods already missed, so a timer is reported once however late it is. With
        // period 100, due at 100 and now at 350, the due time moves through 200 and 300 to 400.
        while (at <= now) {
            at += period;
        }
    }
    return due;
}

void HeadlessWindow::acceptDrops(bool on) {
    std::lock_guard lock(mutex_);
    acceptsDrops_ = on;
}

void HeadlessWindow::postMessage(const Message& message) {
    session_.post(message);
}

bool HeadlessWindow::isChecked(int id) const {
    std::lock_guard lock(mutex_);
    const MenuItem* item = findItem(menu_, id);
    return item && item->checked;
}

bool HeadlessWindow::isEnabled(int id) const {
    std::lock_guard lock(mutex_);
    const MenuItem* item = findItem(menu_, id);
    // False for a missing item as well as a grayed one; contains() tells the two apart.
    return item && !item->grayed;
}

bool HeadlessWindow::contains(int id) const {
    std::lock_guard lock(mutex_);
    return findItem(menu_, id) != nullptr;
}

std::vector<MenuItem> HeadlessWindow::menu() const {
    std::lock_guard lock(mutex_);
    return menu_;
}

std::vector<Accel> HeadlessWindow::accelerators() const {
    std::lock_guard lock(mutex_);
    return accelerators_;
}

void HeadlessWindow::setClientSize(Size size) {
    std::lock_guard lock(mutex_);
    clientSize_ = size;
}

int HeadlessWindow::invalidateCount() const {
    std::lock_guard lock(mutex_);
    return invalidateCount_;
}

Cursor HeadlessWindow::cursor() const {
    std::lock_guard lock(mutex_);
    return cursor_;
}

bool HeadlessWindow::mouseCaptured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

std::map<int, int> HeadlessWindow::timers() const {
    std::lock_guard lock(mutex_);
    return timers_;
}

bool HeadlessWindow::acceptsDrops() const {
    std::lock_guard lock(mutex_);
    return acceptsDrops_;
}

std::vector<std::shared_ptr<const Metafile>> HeadlessWindow::directDrawing() const {
    std::lock_guard lock(mutex_);
    return direct_;
}

void HeadlessWindow::clearDirectDrawing() {
    std::lock_guard lock(mutex_);
    direct_.clear();
}

void HeadlessWindow::keepDirectDrawing(std::shared_ptr<const Metafile> drawing) {
    std::lock_guard lock(mutex_);
    direct_.push_back(std::move(drawing));
}

bool HeadlessWindow::paint(WindowHandler& handler, bool erase) {
    Size size;
    {
        std::lock_guard lock(mutex_);
        // The flag stands in for holding the lock during the paint: a nested call, or one from
        // another thread, returns false instead of starting a second picture.
        if (painting_) {
            return false;
        }
        painting_ = true;
        size = clientSize_;
    }
    const Rect client{0, 0, size.cx, size.cy};
    MetafileRecorder recorder(client);
    bool painted = false;
    try {
        // The handler runs without the lock because it may call this window's methods, which lock
        // the same non-recursive mutex.
        painted = handler.onPaint(recorder, erase, client);
    } catch (...) {
        std::lock_guard lock(mutex_);
        // Without this reset, a handler that threw once would make every later paint return false.
        painting_ = false;
        throw;
    }
    std::lock_guard lock(mutex_);
    painting_ = false;
    if (painted) {
        lastPaint_ = recorder.close();
        ++paintCount_;
    }
    return painted;
}

std::shared_ptr<const Metafile> HeadlessWindow::lastPaint() const {
    std::lock_guard lock(mutex_);
    return lastPaint_;
}

int HeadlessWindow::paintCount() const {
    std::lock_guard lock(mutex_);
    return paintCount_;
}

}  // namespace platform::headless
