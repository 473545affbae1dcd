/*
 * Times a spawned program over one X connection: damage on the root window tells when pixels
 * change, and map, configure and unmap events tell where the windows are. Events go through
 * State::handle, which keeps the window list and the time of the last damage that touched a listed
 * window. run() drains leftover events, clears that state, spawns the program and then reads
 * events and sleeps in turn until the windows have been still for quietMs, the program has ended
 * or ten seconds have passed. Memory, size and colors are read while the program still lives, and
 * only then is it killed.
 */
#include "screen_watch.h"

#include "bench/child_process.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace tintora::bench {

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct MappedWindow {
    xcb_window_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The edges are half-open, so rectangles that merely touch do not meet: a window at x 0 of width
// 100 and damage starting at x 100 give 100 < 100, which is false.
bool intersects(const MappedWindow& w, const xcb_rectangle_t& r)
{
    return r.x < w.x + w.width && w.x < r.x + r.width && r.y < w.y + w.height && w.y < r.y + r.height;
}

}  // namespace

struct ScreenWatch::State {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    uint8_t damageEvent = 0;
    bool usable = false;
    int quietMs = 250;

    // Mapped children of the root, in the order their map events came. run() empties it before
    // each spawn, so windows already on the screen do not count.
    std::vector<MappedWindow> mapped;
    // Holds a real time only while damaged is true; run() resets the flag and leaves this as it
    // was.
    Clock::time_point lastDamage{};
    bool damaged = false;

    void handle(xcb_generic_event_t* event, Clock::time_point at);
    MappedWindow placed(xcb_window_t id) const;
    int distinctColors(const MappedWindow& window) const;
    void drain(int stillMs);
};

// Waits for the server's answer. A window that is already gone gives no reply and keeps a zero
// size at the origin, until a configure event fills it in.
MappedWindow ScreenWatch::State::placed(xcb_window_t id) const
{
    MappedWindow window{id};
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (geometry) {
        window.x = geometry->x;
        window.y = geometry->y;
        window.width = geometry->width;
        window.height = geometry->height;
        std::free(geometry);
    }
    return window;
}

void ScreenWatch::State::handle(xcb_generic_event_t* event, Clock::time_point at)
{
    // The top bit marks events another client sent with SendEvent; without it both kinds compare
    // equal to the plain type codes.
    const uint8_t type = event->response_type & 0x7f;
    if (type == damageEvent) {
        const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        // Damage comes in for the whole screen, in root coordinates like the listed windows, so
        // drawing elsewhere must not restart the quiet time.
        const bool ours = std::any_of(mapped.begin(), mapped.end(),
                                      [&](const MappedWindow& w) { return intersects(w, damage->area); });
        if (ours) {
            lastDamage = at;
            damaged = true;
        }
    } else if (type == XCB_MAP_NOTIFY) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (map->event == root) {
            mapped.push_back(placed(map->window));
        }
    } else if (type == XCB_CONFIGURE_NOTIFY) {
        const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        for (MappedWindow& w : mapped) {
            if (w.id == configure->window) {
                w = {w.id, configure->x, configure->y, configure->width, configure->height};
            }
        }
    } else if (type == XCB_UNMAP_NOTIFY) {
        const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        std::erase_if(mapped, [&](const MappedWindow& w) { return w.id == unmap->window; });
    }
}

// Reads the pixels back from the server. Zero means that it refused, as it does for a window that
// is unmapped or partly off the screen.
int ScreenWatch::State::distinctColors(const MappedWindow& window) const
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0, 0, static_cast<uint16_t>(window.width),
                      static_cast<uint16_t>(window.height), ~0u),
        nullptr);
    if (!image) {
        return 0;
    }
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    const int count = xcb_get_image_data_length(image) / 4;
    std::unordered_set<uint32_t> colors;
    for (int i = 0; i < count; ++i) {
        // The top byte carries no color, so 0xff102030 and 0x00102030 count as one.
        colors.insert(pixels[i] & 0xffffff);
    }
    std::free(image);
    return static_cast<int>(colors.size());
}

// Reads events until none has come for stillMs: the previous program's windows are gone.
void ScreenWatch::State::drain(int stillMs)
{
    xcb_flush(connection);
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        // The queue has to be empty before poll: events that xcb has already read from the socket
        // would not wake it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            handle(event, Clock::now());
            std::free(event);
        }
        if (poll(&fd, 1, stillMs) <= 0) {
            return;
        }
    }
}

// Each early return leaves usable false, so a caller has to ask usable() before run().
ScreenWatch::ScreenWatch(const std::string& display, int quietMs) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.quietMs = quietMs;
    s.connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(s.connection)) {
        return;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(s.connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        return;
    }
    s.damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE wants the version agreed before its other requests; the reply itself is not needed.
    std::free(xcb_damage_query_version_reply(s.connection, xcb_damage_query_version(s.connection, 1, 1), nullptr));
    s.root = xcb_setup_roots_iterator(xcb_get_setup(s.connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(s.connection, s.root, XCB_CW_EVENT_MASK, &mask);
    // At the raw level each drawing operation sends its own event, so the damage need not be
    // subtracted to hear of the next change.
    xcb_damage_create(s.connection, xcb_generate_id(s.connection), s.root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    s.drain(20);
    s.usable = true;
}

ScreenWatch::~ScreenWatch()
{
    // xcb hands out a connection object even when connecting failed, and that has to be released
    // too, so this does not go by usable.
    if (m_state->connection) {
        xcb_disconnect(m_state->connection);
    }
}

bool ScreenWatch::usable() const
{
    return m_state->usable;
}

DrawnRun ScreenWatch::run(const std::vector<std::string>& argv)
{
    State& s = *m_state;
    DrawnRun result;
    // Events still coming from the program killed in the run before must be read before the list
    // is cleared, or they would count for this one.
    s.drain(30);
    s.mapped.clear();
    s.damaged = false;

    const Clock::time_point start = Clock::now();
    const pid_t pid = spawnProgram(argv);
    if (pid < 0) {
        result.failure = "could not start " + argv[0];
        return result;
    }
    const Clock::time_point deadline = start + std::chrono::seconds(10);
    pollfd fd{xcb_get_file_descriptor(s.connection), POLLIN, 0};
    bool ended = false;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(s.connection)) {
            s.handle(event, Clock::now());
            std::free(event);
        }
        const Clock::time_point now = Clock::now();
        // With quietMs at 250 and the last damage at 400 ms, the loop ends near 650 ms, yet
        // drawnMs is 400: the quiet time is not part of the result.
        if (s.damaged && msBetween(s.lastDamage, now) >= s.quietMs) {
            break;
        }
        ended = waitpid(pid, nullptr, WNOHANG) == pid;
        if (ended || now > deadline) {
            result.failure = argv[0] + (ended ? " ended before its window was drawn" : " drew no window in time");
            break;
        }
        // Before any damage it wakes every 50 ms to look at the child and the deadline, afterwards
        // when the quiet time is due. The floor of 1 ms keeps a rest of 0.4 ms from becoming a
        // zero timeout that spins.
        const double wait = s.damaged ? s.quietMs - msBetween(s.lastDamage, now) : 50.0;
        poll(&fd, 1, std::max(1, static_cast<int>(wait)));
    }
    if (result.failure.empty()) {
        result.drawn = true;
        result.drawnMs = msBetween(start, s.lastDamage);
        result.rssKb = residentKb("/proc/" + std::to_string(pid) + "/status");
        const auto largest = std::max_element(s.mapped.begin(), s.mapped.end(), [](const auto& a, const auto& b) {
            return a.width * a.height < b.width * b.height;
        });
        if (largest != s.mapped.end()) {
            result.width = largest->width;
            result.height = largest->height;
            result.colors = s.distinctColors(*largest);
        }
    }
    // A program that ended was already reaped by the waitpid in the loop, and its pid may belong
    // to another process by now.
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return result;
}

}  // namespace tintora::bench
