// The terminal front-end. The first program at a terminal takes it (raw mode,
// mouse reporting, the alternate screen). The last to end gives it back and
// leaves the final picture's text on the normal screen. In between, every
// program draws only what differs from what the shared TerminalState says is
// shown (in the front-ends' block of the state, front/shared.h).
#include "front/terminal.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "front/options.h"
#include "front/shared.h"
#include "front/terminal_caps.h"
#include "front/terminal_frame.h"
#include "front/terminal_input.h"
#include "front/terminal_final_picture.h"
#include "front/terminal_modes.h"
#include "front/terminal_scrollback.h"
#include "front/terminal_tty.h"
#include "front/terminal_view.h"
#include "language/texts.h"
#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/core/restricted.h"
#include "pc/core/state.h"
#include "pc/hardware/bios.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/video.h"
#include "pc/core/state_bounds.h"
#include "pc/session/children.h"
#include "pc/session/ending_signals.h"
#include "pc/session/state_file.h"

namespace front {
namespace {

using Clock = std::chrono::steady_clock;

// A program that does not wait still gets its screen shown this often.
constexpr auto kBusyFrameInterval = std::chrono::milliseconds(20);
// The interpreter looks for a Ctrl-C before every batch line; the terminal is
// read at most this often, which no one typing can tell from every line.
constexpr auto kTypedKeysInterval = std::chrono::milliseconds(1);
// The escape delay may have made a lone ESC the Esc key. A program that ends
// this soon after first reads and drops what still comes of that ESC's
// sequence, so that it is not left for whoever reads next (the shell).
constexpr auto kLateEscapeWindow = std::chrono::seconds(1);
constexpr size_t kRowBytes = pc::kCols * 2;

// Reports still on their way when the mouse is switched off are read and
// dropped, so that they do not end up at the shell prompt.
constexpr int kDrainQuietMs = 20, kDrainMaxMs = 150;

// ESCDELAY in milliseconds when it is a plain number, as curses reads it.
int escape_delay_ms() {
    const char* v = std::getenv("ESCDELAY");
    if (v && *v) {
        char* end = nullptr;
        long ms = std::strtol(v, &end, 10);
        if (*end == 0 && ms >= 0 && ms <= 10000) return int(ms);
    }
    return kDefaultEscapeDelayMs;
}

class Terminal;
Terminal* g_terminal = nullptr;

class Terminal : public pc::Frontend {
public:
    explicit Terminal(const TermCaps& caps) : caps_(caps), scrollback_(pc::state_folder()) {
        other_keys_ = terminal_takes_other_keys();
        mouse_ = !pc::options().no_mouse;
        alternate_ = !options().no_alt_screen && !caps_.enter_alternate_screen.empty();
        escape_delay_ms_ = escape_delay_ms();
        take_terminal();
    }

    // A program may wait for input with nothing to hand over (kbhit or getch
    // polling an idle PC). It then blocks in the kernel until the terminal
    // sends something, a signal comes (a resize, a continue, the parent's
    // end) or a pending ESC is due. Nothing else can change what it sees.
    void pump(bool may_idle) override {
        if (!taken_) return;
        act_on_continue_and_resize();
        push_keys();
        Clock::time_point now = Clock::now();
        if (may_idle || now - last_frame_ >= kBusyFrameInterval) draw();
        bool got = collect_input();
        if (got) idle_since_ = {};
        if (!got && may_idle && held_keys() == 0) {
            int wait = decoder_.pending() ? std::max(0, escape_delay_ms_ - since_ms(last_byte_)) : -1;
            int idle = until_idle_logout();
            if (idle >= 0 && (wait < 0 || idle < wait)) wait = idle;
            tty::Woken woken = tty::wait_for_input(wait, pc::parent_watch_fd());
            if (woken.also_hung_up) hang_up();  // before the terminal is read: the keys are the shell's
            if (woken.input && collect_input()) idle_since_ = {};
            act_on_continue_and_resize();
        }
        take_due_escape();
        push_keys();
    }

    // Between the lines of a batch file: the keys typed so far, as many as
    // the BIOS buffer has room for. So none is left behind in this program
    // when the next one reads the terminal. The screen is shown as while a
    // program is busy.
    void take_typed_keys() override {
        Clock::time_point now = Clock::now();
        if (!taken_ || now - last_look_ < kTypedKeysInterval) return;
        last_look_ = now;
        act_on_continue_and_resize();
        if (now - last_frame_ >= kBusyFrameInterval) draw();
        push_keys();
        size_t waiting = std::min<size_t>(pc::state().keyboard.count, pc::kKeyBufferSize) + held_keys();
        if (waiting < size_t(pc::kKeyBufferSize)) collect_input(size_t(pc::kKeyBufferSize) - waiting);
        take_due_escape();
        push_keys();
    }

    // Rows that scroll off the top are kept for the view back over them. A
    // view that is open stays on the rows it shows.
    void rows_leaving_top(int rows, bool teletype) override {
        if (!taken_) return;
        rows = std::min(rows, pc::kRows);
        const uint8_t* page = pc::active_page();
        HostScreen& host = shared().host;
        KeptRow row;
        for (int r = 0; r < rows; ++r) {
            // On the normal screen every row reaches the terminal's own
            // scrollback, also those the ring would overwrite before a frame.
            if (scrollback_.waiting() == kKeptRows && rows_reach_terminal()) send_rows_to_terminal();
            std::memcpy(row.cells, page + r * kRowBytes, kRowBytes);
            std::copy(&host.at(r, 0), &host.at(r, 0) + pc::kCols, row.host);
            scrollback_.keep(row);
        }
        // What host programs printed moves up with the teletype's rows.
        if (teletype) {
            host.rotate(rows);
            for (int r = pc::kRows - rows; r < pc::kRows; ++r) std::fill(&host.at(r, 0), &host.at(r, 0) + pc::kCols, HostCell{});
        }
        if (term().view_back) term().view_back += uint32_t(rows);
    }

    // Both editions of the menu clear the screen when an entry's commands
    // start and again before their frame comes back: what was kept of a
    // run goes then.
    void screen_cleared() override {
        if (!taken_) return;
        if (rows_reach_terminal()) send_rows_to_terminal();
        scrollback_.drop_all();
        term().view_back = 0;
    }

    void finish(int) override {
        if (!taken_) return;
        draw();
        give_back(false);
    }

    void abandon() override {
        if (!taken_) return;
        // A fault while the last frame is drawn comes back here and skips it.
        if (!abandoning_) {
            abandoning_ = true;
            draw();
        }
        give_back(true);
    }

    void suspend() override {
        if (!taken_) return;
        draw();
        takeovers_at_suspend_ = term().takeovers;
        owners_at_suspend_ = term().owners;
    }

    void resume() override {
        if (!taken_) return;
        // A program that took the terminal through the shared state kept it
        // up to date; otherwise no one knows what the terminal shows now.
        if (term().takeovers == takeovers_at_suspend_) term().valid = 0;
        // A child killed outright did not count itself off.
        __atomic_store_n(&term().owners, owners_at_suspend_, __ATOMIC_SEQ_CST);
        tty::take_continue();  // a stop and continue meanwhile: this taking again serves it
        scrollback_.forget_what_was_read();
        take_again();  // a child whose parent was gone gave the terminal up entirely
        draw();
    }

    // From a signal handler: only plain reads and stores (the PC's state
    // through pc::active_page and the like too), prepared strings, write(),
    // sigaction() and tcsetattr().
    void give_back_from_signal() {
        if (!taken_) return;
        taken_ = false;
        TerminalState& t = term();
        tty::ignore_background_stops();
        // A program whose parent is gone is the last one here: the programs
        // between it and the shell are gone too, or take the terminal again
        // when they go on.
        if (pc::parent_gone()) {
            if (__atomic_load_n(&t.owners, __ATOMIC_SEQ_CST) == 0) return;  // given back already
            __atomic_store_n(&t.owners, 1, __ATOMIC_SEQ_CST);
        }
        if (__atomic_sub_fetch(&t.owners, 1, __ATOMIC_SEQ_CST) != 0) return;
        hand_screen_to_shell(true);
    }

    // The program is stopped: the shell gets the terminal as it was found
    // until the program continues (SIGCONT takes it again and redraws).
    void give_back_while_stopped() {
        if (!taken_) return;
        hand_screen_to_shell(false);
    }

private:
    TerminalState& term() { return *term_; }

    void take_terminal() {
        state_ = &pc::state();
        term_ = &shared().terminal;
        TerminalState& t = term();
        // A count left behind by a program that was killed outright shows as
        // owners at a terminal that is back in line mode: start afresh.
        if (t.owners > 0 && !tty::in_raw_mode()) t.owners = 0;
        bool first = __atomic_fetch_add(&t.owners, 1, __ATOMIC_SEQ_CST) == 0;
        if (first) {
            tty::save_modes(t);
            t.held_head = t.held_count = 0;
            t.valid = 0;
            t.shape_set = 0;
            t.alternate = 0;
            t.view_back = 0;
        }
        ++t.takeovers;
        taken_ = true;
        prepare_give_back();
        g_terminal = this;
        tty::install_signal_handlers(
            [] {
                if (g_terminal) g_terminal->give_back_from_signal();
            },
            [] {
                if (g_terminal) g_terminal->give_back_while_stopped();
            });
        take_again();
        // On the normal screen the PC's picture takes the rows from the top:
        // the lines above the cursor scroll up into the scrollback first.
        if (first && !t.alternate)
            for (int r = 1; r < size_.rows; ++r) pending_ += "\r\n";
        last_frame_ = Clock::now() - kBusyFrameInterval;
    }

    void prepare_give_back() {
        reset_plain_ = reset_strings(caps_, false);
        reset_with_shape_ = reset_strings(caps_, true);
        modes_off_ = std::string(mouse_ ? kMouseOff : "") + (other_keys_ ? kOtherKeysOff : "");
        prompt_rows_.clear();
        for (int r = 0; r < pc::kRows; ++r) prompt_rows_.push_back(caps_.cup(r, 0));
        notice_clear_ = caps_.cup(0, 0) + caps_.clear_eos;
        // Whoever entered the alternate screen, the last to leave prints the words.
        if (!caps_.leave_alternate_screen.empty()) final_picture_.prepare(caps_, pc::mono_adapter());
    }

    // The modes go out with the next frame, in the same write. The first
    // program, and one that takes the terminal again after it was given up
    // (a stop, a child whose parent was gone), enters the alternate screen.
    void send_modes() {
        TerminalState& t = term();
        pending_.clear();
        if (alternate_ && !t.alternate) {
            pending_ += caps_.enter_alternate_screen;
            t.alternate = 1;
            t.valid = 0;
        }
        pending_ += caps_.charset.enable_line_drawing;
        pending_ += std::string(mouse_ ? kMouseOn : "") + (other_keys_ ? kOtherKeysOn : "");
    }

    // Pen, cursor and modes as the terminal's defaults; prepared strings only.
    void write_reset() {
        const std::string& reset = term().shape_set ? reset_with_shape_ : reset_plain_;
        tty::write_all(reset.data(), reset.size());
        tty::write_all(modes_off_.data(), modes_off_.size());
    }

    // Back to the normal screen, with the final picture's text on it;
    // prepared strings only.
    void leave_alternate_screen() {
        tty::write_all(caps_.leave_alternate_screen.data(), caps_.leave_alternate_screen.size());
        const pc::VideoState& v = state_->video;
        std::string_view words = final_picture_.render(pc::active_page(), v.cursor_row, v.cursor_col, size_.cols);
        tty::write_all(words.data(), words.size());
        term().alternate = 0;
    }

    // The start of the row the PC's cursor is on (the last row for a cursor
    // beside the page).
    const std::string& prompt_row() const {
        int row = state_->video.cursor_row;
        return prompt_rows_[size_t(row < pc::kRows ? row : pc::kRows - 1)];
    }

    // The shell gets the screen and the device's modes as they were found.
    // `ending`: the program ends. The final picture's text stays on the normal
    // screen, and the shell's prompt goes below what the programs left, at
    // the start of the line after the PC's cursor. Otherwise (a stop) the
    // alternate screen is left bare and the prompt goes on the cursor's row.
    // `drain`: mouse reports still on their way are dropped first. Prepared
    // strings only: safe in a signal handler without `drain`.
    void hand_screen_to_shell(bool ending, bool drain = false) {
        TerminalState& t = term();
        write_reset();
        if (t.alternate && ending) {
            leave_alternate_screen();
        } else if (t.alternate) {
            tty::write_all(caps_.leave_alternate_screen.data(), caps_.leave_alternate_screen.size());
            t.alternate = 0;
        } else if (ending && notice_shown_) {
            tty::write_all(notice_clear_.data(), notice_clear_.size());
        } else {
            tty::write_all(prompt_row().data(), prompt_row().size());
            if (ending && state_->video.cursor_col > 0) tty::write_all("\r\n", 2);
        }
        if (drain) tty::drain_input(kDrainQuietMs, kDrainMaxMs);
        t.valid = 0;
        if (ending) t.shape_set = 0;
        tty::restore_modes(t);
    }

    // Raw mode, the modes with the next frame and the size read afresh, for a
    // terminal that someone else may have had meanwhile.
    void take_again() {
        tty::enter_raw_mode();
        caps_.line_feed_returns = tty::line_feed_returns();
        send_modes();
        size_ = tty::size();
        notice_shown_ = false;
    }

    // `fault`: a machine fault ends the program, and its diagnostic follows on
    // the normal screen. So the alternate screen is left even while the
    // programs before this one go on (they take it again).
    void give_back(bool fault) {
        taken_ = false;
        g_terminal = nullptr;
        TerminalState& t = term();
        drain_late_escape_bytes();
        bool last = __atomic_sub_fetch(&t.owners, 1, __ATOMIC_SEQ_CST) == 0;
        if (!last && !(fault && t.alternate)) return;
        if (!last) {
            write_reset();
            leave_alternate_screen();
            return;
        }
        hand_screen_to_shell(true, mouse_);
    }

    // After a lone ESC that the escape delay made the Esc key, what still
    // comes of its sequence is read and dropped before the program ends.
    void drain_late_escape_bytes() {
        if (lone_esc_at_ == Clock::time_point{} || Clock::now() - lone_esc_at_ > kLateEscapeWindow) return;
        int quiet = std::max(escape_delay_ms_, kDefaultEscapeDelayMs);
        tty::drain_input(quiet, 4 * quiet);
    }

    // Nothing is drawn by a program whose parent is gone: by then the shell
    // may have the terminal. Nor once an orphan above this program gave the
    // terminal back (no owner is left): its end reaches this one soon, and
    // only a program that resumes after its child takes the terminal again.
    void draw() {
        if (!abandoning_) {
            if (pc::parent_gone()) hang_up();
            if (given_back_above()) return;
        }
        last_frame_ = Clock::now();
        TerminalState& t = term();
        std::string out;
        out.swap(pending_);
        if (!size_.fits()) {
            if (!notice_shown_) {
                render_notice(caps_, size_, t, out);
                notice_shown_ = true;
            }
        } else {
            notice_shown_ = false;
            drop_replaced(shared().host, pc::active_page());
            if (rows_reach_terminal()) scroll_into_terminal(out);
            scrollback_.write_out();
            PcPicture picture;
            uint32_t back = view_shown();
            if (back) {
                shared().host.copy_to(host_);
                compose_view(scrollback_, pc::active_page(), host_, back, view_);
                picture.cells = view_.cells;
                picture.host = view_.host;
            } else {
                pc::compose_screen(cells_);
                picture.cells = cells_;
                shared().host.copy_to(host_);
                picture.host = host_;
            }
            const pc::VideoState& v = state_->video;
            picture.mono = pc::mono_adapter();
            picture.cursor_row = v.cursor_row;
            picture.cursor_col = v.cursor_col;
            picture.cursor_visible = back == 0 && pc::cursor_visible();
            int last_line = picture.mono ? 13 : 7;
            picture.cursor_underline = (v.cursor_start & 0x1F) > last_line / 2;
            if (t.valid && (t.shown_mode == pc::kModeMono) != picture.mono) t.valid = 0;
            render_frame(caps_, picture, size_, t, out);
        }
        if (!out.empty()) tty::write_all(out.data(), out.size());
    }

    // On the terminal's normal screen the rows that left the PC screen's top
    // go into the terminal's own scrollback, as they would at a terminal.
    bool rows_reach_terminal() const { return taken_ && !term_->alternate && size_.fits(); }

    // Each row kept since the last frame is drawn on the terminal's top row,
    // and the whole terminal scrolls up a line, so the terminal keeps it. The
    // frame then draws everything anew.
    void scroll_into_terminal(std::string& out) {
        uint32_t rows = scrollback_.waiting();
        if (rows == 0) return;
        std::string to_top = caps_.cup(0, 0) + caps_.clear_eol;
        std::string to_bottom = caps_.cup(size_.rows - 1, 0) + "\n";
        out += caps_.charset.leave_line_drawing;
        out += caps_.sgr0;
        for (uint32_t i = 0; i < rows; ++i) {
            const KeptRow& row = scrollback_.waiting_row(i);
            out += to_top;
            render_row(caps_, row.cells, row.host, pc::mono_adapter(), out);
            out += to_bottom;
        }
        term().valid = 0;
    }

    // The same at once, between frames.
    void send_rows_to_terminal() {
        std::string out;
        scroll_into_terminal(out);
        scrollback_.write_out();
        if (!out.empty()) tty::write_all(out.data(), out.size());
    }

    // A lone ESC the escape delay has made the Esc key.
    void take_due_escape() {
        if (!decoder_.pending() || since_ms(last_byte_) < escape_delay_ms_) return;
        std::vector<InputEvent> events;
        decoder_.timeout(events);
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::key && e.code.ch == 0x1B) lone_esc_at_ = Clock::now();
        deliver(events);
    }

    // Reads what the terminal has sent, as long as there is room for its
    // keys (at most `at_most` bytes); true when something came. While the
    // held keys fill their room, the terminal is not read. The kernel's
    // buffer holds the rest of a paste, and the terminal (or the one who
    // writes into it) waits for room.
    bool collect_input(size_t at_most = kHeldKeys) {
        char buf[1024];
        bool got = false;
        for (;;) {
            // A byte makes at most one key.
            size_t room = std::min(kHeldKeys - held_keys(), at_most);
            if (room == 0) return got;
            long n = tty::read_some(buf, std::min(sizeof buf, room));
            if (n < 0) hang_up();
            if (n <= 0) return got;
            got = true;
            at_most -= size_t(n);
            last_byte_ = Clock::now();
            std::vector<InputEvent> events;
            decoder_.feed(buf, size_t(n), events);
            deliver(events);
        }
    }

    // How far up the view shows (0: the live screen), within the rows kept.
    uint32_t view_shown() {
        TerminalState& t = term();
        if (t.view_back == 0) return 0;
        t.view_back = std::min(t.view_back, scrollback_.count());
        return t.view_back;
    }

    // False when nothing is kept to look at.
    bool move_view(uint32_t step, bool towards_older) {
        uint32_t kept = scrollback_.count();
        if (kept == 0) return false;
        TerminalState& t = term();
        t.view_back = view_after_step(t.view_back, step, towards_older, kept);
        return true;
    }

    void close_view() { term().view_back = 0; }

    // Shift+PgUp, Shift+PgDn and the wheel move the view while rows are
    // kept; any other key or a click brings the live screen back and goes
    // where it would have gone. A host command that asked for mouse reports
    // gets the wheel.
    void deliver(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) {
            switch (e.kind) {
                case InputEvent::key:
                    close_view();
                    hold_key(e.code);
                    break;
                case InputEvent::shift_page:
                    if (!move_view(kPageStep, e.back)) hold_key(e.code);
                    break;
                case InputEvent::wheel:
                    if (pc::host_mouse_reports()) pc::mouse_wheel(e.back);
                    else move_view(kWheelStep, e.back);
                    break;
                case InputEvent::mouse_move: {
                    if (!mouse_) break;
                    int row = std::min(std::max(e.row, 0), pc::kRows - 1);
                    int col = std::min(std::max(e.col, 0), pc::kCols - 1);
                    if (row == mouse_row_ && col == mouse_col_) break;
                    mouse_row_ = row;
                    mouse_col_ = col;
                    pc::mouse_move_to_cell(row, col);
                    break;
                }
                case InputEvent::mouse_press:
                    close_view();
                    if (mouse_) pc::mouse_button(e.button, true);
                    break;
                case InputEvent::mouse_release:
                    if (mouse_) pc::mouse_button(e.button, false);
                    break;
            }
        }
    }

    // Keys go into the BIOS buffer as it has room. The rest wait in the
    // shared state, so pasted text is neither lost nor held back: a child
    // program, or the program after one that ended, takes them on in order.
    void push_keys() {
        TerminalState& t = term();
        for (size_t count = held_keys(); count > 0; --count) {
            size_t head = pc::within(t.held_head, kHeldHeadBound);
            if (!pc::key_push(t.held[head])) return;
            t.held_head = uint16_t((head + 1) % kHeldKeys);
            t.held_count = uint16_t(count - 1);
        }
    }

    bool given_back_above() { return __atomic_load_n(&term().owners, __ATOMIC_SEQ_CST) == 0; }

    size_t held_keys() { return pc::within(term().held_count, kHeldCountBound); }

    // The terminal is read only as far as there is room for its keys.
    void hold_key(pc::KeyCode key) {
        TerminalState& t = term();
        size_t count = held_keys();
        if (count >= kHeldKeys) return;
        t.held[(pc::within(t.held_head, kHeldHeadBound) + count) % kHeldKeys] = key;
        t.held_count = uint16_t(count + 1);
    }

    void act_on_continue_and_resize() {
        if (tty::take_continue()) {  // after a stop someone else may have had the terminal
            if (pc::parent_gone()) hang_up();  // an orphan continued takes nothing again
            if (!given_back_above()) {
                take_again();
                term().valid = 0;
            }
        }
        if (tty::take_resize()) {
            TermSize now = tty::size();
            if (now.rows != size_.rows || now.cols != size_.cols) {
                size_ = now;
                term().valid = 0;  // terminals may rewrap their lines on a resize
                notice_shown_ = false;
            }
        }
    }

    // The terminal or the program's parent is gone. The cleanups give the
    // terminal back, as far as it is this program's to give, and end it.
    [[noreturn]] void hang_up() { pc::hang_up(); }

    // A restricted session ends after so long without a key or a mouse event
    // while a program of the PC waits for input: the milliseconds left, one
    // wait until then and no wake-up before it; -1 without a limit.
    int until_idle_logout() {
        long limit = pc::idle_logout_ms();
        if (limit <= 0) return -1;
        Clock::time_point now = Clock::now();
        if (idle_since_ == Clock::time_point{}) idle_since_ = now;
        long left = limit - long(std::chrono::duration_cast<std::chrono::milliseconds>(now - idle_since_).count());
        if (left <= 0) pc::end_restricted_session("idle", 0);
        return int(left);
    }

    int since_ms(Clock::time_point t) const {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
    }

    TermCaps caps_;
    pc::State* state_ = nullptr;
    TerminalState* term_ = nullptr;  // in the front-ends' block of the state
    bool taken_ = false;
    bool mouse_ = true;
    bool other_keys_ = true;
    bool alternate_ = true;  // this terminal has an alternate screen and the machine's options want it
    int escape_delay_ms_ = kDefaultEscapeDelayMs;
    bool notice_shown_ = false;
    bool abandoning_ = false;
    TermSize size_;
    uint32_t takeovers_at_suspend_ = 0;
    uint8_t owners_at_suspend_ = 0;
    Clock::time_point last_frame_{}, last_byte_{};
    Clock::time_point last_look_{};  // the last take_typed_keys that read the terminal
    Clock::time_point lone_esc_at_{};  // when the escape delay last made a lone ESC the Esc key
    Clock::time_point idle_since_{};  // since when the program waits without input; none since the last input
    InputDecoder decoder_;
    int mouse_row_ = -1, mouse_col_ = -1;
    std::string pending_;  // bytes that go out with the next frame
    std::string reset_plain_, reset_with_shape_, modes_off_;
    std::vector<std::string> prompt_rows_;
    std::string notice_clear_;
    FinalPicture final_picture_;
    Scrollback scrollback_;
    uint8_t cells_[pc::kPageBytes];  // the composed screen of a frame
    HostCell host_[kCells];          // the record of the screen in the screen's order, for a frame
    ViewPicture view_;               // or the view's picture
};

[[noreturn]] void no_terminal(const std::string& why) {
    std::fprintf(stderr, "emulated PC: %s\n", why.c_str());
    pc::stop_program(kExitNoTerminal);
}

}  // namespace

pc::Frontend* make_terminal() {
    // A program whose standard input or output a batch line redirected still
    // belongs to the terminal that the program which started it has taken.
    if (!tty::open_terminal(shared().terminal.owners > 0))
        no_terminal(language::tr("kein Terminal: Standardeingabe und -ausgabe müssen ein Terminal sein "
                                 "(oder PC_SCRIPT muss ein Wiedergabe-Skript nennen)"));
    TermCaps caps;
    std::string error;
    if (!load_caps(caps, error)) no_terminal(error);
    return new Terminal(caps);
}

}  // namespace front
