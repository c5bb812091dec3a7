#include "platform/qt/FrameExtents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A compliant window manager answers within a few milliseconds; one that
// announces the request but never answers must not hold the start for long.
constexpr std::chrono::milliseconds AnswerWait{250};
constexpr std::chrono::milliseconds PollInterval{2};

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
    const TReply<xcb_intern_atom_reply_t> Reply(
        xcb_intern_atom_reply(
            Connection,
            xcb_intern_atom(Connection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
            nullptr),
        &std::free);
    return Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property's 32-bit values, empty when it is absent or of another type.
std::vector<std::uint32_t> Values32(xcb_connection_t* Connection, xcb_window_t Window,
                                    xcb_atom_t Property, xcb_atom_t Type) {
    const TReply<xcb_get_property_reply_t> Reply(
        xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, Window, Property, Type, 0, 1024), nullptr),
        &std::free);
    if (!Reply || Reply->type != Type || Reply->format != 32) {
        return {};
    }
    const auto* First = static_cast<const std::uint32_t*>(xcb_get_property_value(Reply.get()));
    return {First, First + xcb_get_property_value_length(Reply.get()) / 4};
}

// A window manager runs and offers _NET_REQUEST_FRAME_EXTENTS.
bool ManagerAnswersFrameRequests(xcb_connection_t* Connection, xcb_window_t Root,
                                 xcb_atom_t Request) {
    const xcb_atom_t Check = Atom(Connection, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> Manager = Values32(Connection, Root, Check, XCB_ATOM_WINDOW);
    // The check window names itself while its manager lives; a stale one does not.
    if (Manager.size() != 1 ||
        Values32(Connection, Manager[0], Check, XCB_ATOM_WINDOW) != Manager) {
        return false;
    }
    const std::vector<std::uint32_t> Supported =
        Values32(Connection, Root, Atom(Connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    for (const std::uint32_t Offered : Supported) {
        if (Offered == Request) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<QMargins> RequestFrameExtents(QWidget& Window) {
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* Connection = X11 != nullptr ? X11->connection() : nullptr;
    if (Connection == nullptr) {
        return std::nullopt;
    }
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
    const xcb_atom_t Request = Atom(Connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (Screen == nullptr || !ManagerAnswersFrameRequests(Connection, Screen->root, Request)) {
        return std::nullopt;
    }
    const auto Client = static_cast<xcb_window_t>(Window.winId());
    const xcb_atom_t Extents = Atom(Connection, "_NET_FRAME_EXTENTS");

    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = Client;
    Message.type = Request;
    xcb_send_event(Connection, 0, Screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&Message));
    xcb_flush(Connection);

    // Qt reads the connection's events on its own thread, so the answer is
    // looked for on the window rather than waited for as an event.
    const auto Deadline = std::chrono::steady_clock::now() + AnswerWait;
    for (;;) {
        const std::vector<std::uint32_t> Frame =
            Values32(Connection, Client, Extents, XCB_ATOM_CARDINAL);
        if (Frame.size() == 4) {
            // Left, right, top, bottom, in device pixels.
            const qreal Ratio = Window.windowHandle()->devicePixelRatio();
            const auto Logical = [Ratio](std::uint32_t Pixels) {
                return static_cast<int>(std::lround(Pixels / Ratio));
            };
            return QMargins(Logical(Frame[0]), Logical(Frame[2]), Logical(Frame[1]),
                            Logical(Frame[3]));
        }
        if (std::chrono::steady_clock::now() >= Deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

QPoint CentredFramePosition(const QRect& Screen, const QSize& Frame) {
    return {Screen.x() + std::max(0, (Screen.width() - Frame.width()) / 2),
            Screen.y() + std::max(0, (Screen.height() - Frame.height()) / 2)};
}
