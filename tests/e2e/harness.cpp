/*
 * Starts a program on a pseudo-terminal and feeds what it writes to a libvterm emulator, which the
 * screen queries then read. The constructor forks the child and keeps the master end. Output moves
 * only in pump(), which the waiting calls and resize() run, so a query shows the screen as of the
 * last pump. The same bytes are kept raw in output_. Replies and mouse reports take the way back,
 * from the emulator's output callback to the master. status_ stays empty until wait_exit() has
 * reaped the child, and the destructor relies on that.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/utf8.h"

namespace e2e {
namespace {

// Repeats after a short write or an interrupting signal. Any other error ends it early without
// telling the caller, as when the master is closed.
void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Follows the shell's convention: exit code 3 gives 3, death by SIGTERM (15) gives 143.
int status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

}  // namespace

// libvterm with the terminal properties it reports kept for the tests.
struct Terminal::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  // A copy of Terminal's master_, needed by the reply callback; hang_up() resets both.
  int master = -1;
  bool cursor_visible = true;
  bool alternate = false;
  // Counts changes from on to off only; switching off a screen that is already off adds nothing.
  int alternate_exits = 0;
  int shape = VTERM_PROP_CURSORSHAPE_BLOCK;
  int mouse = VTERM_PROP_MOUSE_NONE;
  int bells = 0;

  Emulator(int rows, int cols, int master_fd) : master(master_fd) {
    vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    // Replies (device attributes and the like) go back to the program.
    vterm_output_set_callback(
        vt,
        [](const char* s, size_t len, void* user) {
          write_all(static_cast<Emulator*>(user)->master, {s, len});
        },
        this);
    screen = vterm_obtain_screen(vt);
    // libvterm keeps the pointer to this table rather than a copy, so it must outlive the
    // constructor. The lambdas capture nothing and reach the object through `user`, which is why
    // an Emulator must not be copied or moved.
    static const VTermScreenCallbacks callbacks = {
        nullptr,  // damage
        nullptr,  // moverect
        nullptr,  // movecursor
        [](VTermProp prop, VTermValue* val, void* user) {
          auto* self = static_cast<Emulator*>(user);
          if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = val->boolean != 0;
          if (prop == VTERM_PROP_ALTSCREEN) {
            if (self->alternate && val->boolean == 0) ++self->alternate_exits;
            self->alternate = val->boolean != 0;
          }
          if (prop == VTERM_PROP_CURSORSHAPE) self->shape = val->number;
          if (prop == VTERM_PROP_MOUSE) self->mouse = val->number;
          return 1;
        },
        [](void* user) {
          ++static_cast<Emulator*>(user)->bells;
          return 1;
        },
        nullptr,  // resize
        nullptr,  // sb_pushline
        nullptr,  // sb_popline
    };
    // Set before the reset below, so that properties the reset announces already reach the fields
    // above.
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void write(std::string_view bytes) {
    vterm_input_write(vt, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen);
  }
};

std::vector<std::string> default_environment() {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8"};
  // A variable the test itself lacks is left out, not passed on as empty.
  for (const char* name : {"PATH", "HOME"}) {
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  }
  return env;
}

void set_env(std::vector<std::string>& env, std::string_view name, std::string_view value,
             bool remove) {
  // The '=' belongs to the match: setting TERM must not drop TERMINFO=... as well.
  const std::string prefix = std::string(name) + "=";
  std::erase_if(env, [&prefix](const std::string& e) { return e.starts_with(prefix); });
  // `remove` alone decides; the value is then ignored.
  if (!remove) env.push_back(prefix + std::string(value));
}

std::string binary_path(std::string_view relative) {
  const char* dir = VIROZAZ_BINARY_DIR;
  return std::string(dir) + "/" + std::string(relative);
}

Terminal::Terminal(Options options) {
  if (options.env.empty()) options.env = default_environment();
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> args = options.args;
  args.insert(args.begin(), options.program);
  // argv and envp point into the strings of args and options.env, so neither vector may change
  // between here and the exec.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : options.env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The size goes in with the fork, so the program finds the right one from its first query.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    // From here on the child reports failure only by its exit status, 126 for the setup and 127
    // for the exec; the constructor does not throw for these, wait_exit() returns them. The
    // directory changes first, so a relative stdin_path or program is resolved from there.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    if (!options.stdin_path.empty()) {
      const int in_fd = ::open(options.stdin_path.c_str(), O_RDWR | O_NOCTTY);
      if (in_fd < 0 || ::dup2(in_fd, STDIN_FILENO) < 0) ::_exit(126);
      ::close(in_fd);
    }
    if (options.stdin_from_dev_null) {
      const int null_fd = ::open("/dev/null", O_RDONLY);
      if (null_fd < 0 || ::dup2(null_fd, STDIN_FILENO) < 0) ::_exit(126);
      ::close(null_fd);
    }
    if (options.line_speed != 0) {
      // Set through standard output, as standard input may have been replaced just above.
      termios line{};
      if (::tcgetattr(STDOUT_FILENO, &line) != 0 || ::cfsetospeed(&line, options.line_speed) != 0 ||
          ::tcsetattr(STDOUT_FILENO, TCSANOW, &line) != 0)
        ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Whatever the child has written by now waits in the pseudo-terminal for the first pump(). The
  // master is non-blocking so that pump() can read until nothing is left.
  emulator_ = std::make_unique<Emulator>(options.rows, options.cols, master_);
}

Terminal::~Terminal() {
  // Without a status the child is not reaped and pid_ is still its own; once reaped, the number
  // could belong to another process.
  if (!status_) {
    ::kill(pid_, SIGKILL);
    int ws = 0;
    ::waitpid(pid_, &ws, 0);
  }
  if (master_ >= 0) ::close(master_);
}

int Terminal::rows() const {
  int r = 0, c = 0;
  vterm_get_size(emulator_->vt, &r, &c);
  return r;
}

int Terminal::cols() const {
  int r = 0, c = 0;
  vterm_get_size(emulator_->vt, &r, &c);
  return c;
}

CellInfo Terminal::cell(int row, int col) const {
  VTermScreenCell c{};
  CellInfo info;
  // A position outside the screen reads as a blank cell in default colours.
  if (vterm_screen_get_cell(emulator_->screen, VTermPos{row, col}, &c) == 0) return info;
  info.glyph = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
  info.bold = c.attrs.bold != 0;
  info.reverse = c.attrs.reverse != 0;
  // A direct RGB colour has no palette index and comes out as kDefaultColour too; only fg_rgb and
  // bg_rgb tell it from the default.
  const auto index_of = [](const VTermColor& colour, bool is_default) {
    if (is_default) return kDefaultColour;
    return VTERM_COLOR_IS_INDEXED(&colour) ? static_cast<int>(colour.indexed.idx) : kDefaultColour;
  };
  info.fg = index_of(c.fg, VTERM_COLOR_IS_DEFAULT_FG(&c.fg));
  info.bg = index_of(c.bg, VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
  // The conversion overwrites its argument, hence the copies.
  VTermColor fg = c.fg;
  VTermColor bg = c.bg;
  vterm_screen_convert_color_to_rgb(emulator_->screen, &fg);
  vterm_screen_convert_color_to_rgb(emulator_->screen, &bg);
  info.fg_rgb = {fg.rgb.red, fg.rgb.green, fg.rgb.blue};
  info.bg_rgb = {bg.rgb.red, bg.rgb.green, bg.rgb.blue};
  return info;
}

std::string Terminal::text(int row, int col, int length) const {
  std::string out;
  // Clipped at the right edge: on 80 columns, column 75 with length 10 gives 5 cells. The result
  // may hold more bytes than cells, being UTF-8.
  for (int c = col; c < col + length && c < cols(); ++c)
    platform::append_utf8(out, cell(row, c).glyph);
  return out;
}

std::string Terminal::row_text(int row) const {
  std::string out = text(row, 0, cols());
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

CursorInfo Terminal::cursor() const {
  // The position comes from libvterm's state and holds for a hidden cursor too; visibility and
  // shape are what the property callback last stored.
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_->vt), &pos);
  CursorInfo info;
  info.row = pos.row;
  info.col = pos.col;
  info.visible = emulator_->cursor_visible;
  info.shape = emulator_->shape == VTERM_PROP_CURSORSHAPE_UNDERLINE  ? CursorShape::underline
               : emulator_->shape == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? CursorShape::bar
                                                                     : CursorShape::block;
  return info;
}

bool Terminal::alternate_screen() const { return emulator_->alternate; }

int Terminal::alternate_screen_exits() const { return emulator_->alternate_exits; }

int Terminal::bells() const { return emulator_->bells; }

MouseReporting Terminal::mouse_reporting() const {
  switch (emulator_->mouse) {
    case VTERM_PROP_MOUSE_CLICK:
      return MouseReporting::clicks;
    case VTERM_PROP_MOUSE_DRAG:
      return MouseReporting::drags;
    case VTERM_PROP_MOUSE_MOVE:
      return MouseReporting::motion;
    default:
      return MouseReporting::none;
  }
}

void Terminal::click(int row, int col, int button) {
  // The button events carry no position, so the move sets it first. libvterm encodes the reports
  // and passes them to the output callback, which writes them to the program.
  vterm_mouse_move(emulator_->vt, row, col, VTERM_MOD_NONE);
  vterm_mouse_button(emulator_->vt, button, true, VTERM_MOD_NONE);
  vterm_mouse_button(emulator_->vt, button, false, VTERM_MOD_NONE);
}

void Terminal::send(std::string_view bytes) { write_all(master_, bytes); }

void Terminal::resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  pump(0ms);  // what was drawn for the old size belongs to the old size
  // The emulator changes before the kernel signals the program, so the redraw meets a screen of
  // the new size.
  vterm_set_size(emulator_->vt, rows, cols);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void Terminal::signal(int signo) { ::kill(pid_, signo); }

// Bypasses the program and output_, so bytes_written() does not count it.
void Terminal::scribble(std::string_view bytes) { emulator_->write(bytes); }

void Terminal::hang_up() {
  ::close(master_);
  // With -1, pump() only sleeps, restored() is false and the destructor does not close the
  // descriptor again.
  master_ = -1;
  emulator_->master = -1;
}

void Terminal::pump(std::chrono::milliseconds wait) {
  // Sleeping keeps the polling loops of wait_until() and wait_exit() from spinning after a
  // hang-up.
  if (master_ < 0) {
    std::this_thread::sleep_for(wait);
    return;
  }
  pollfd fd = {master_, POLLIN, 0};
  // `wait` limits only the time to the first bytes; after that everything available is read.
  if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return;
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;  // drained, or EIO once the program has closed the terminal
    output_.append(buffer, static_cast<std::size_t>(n));
    emulator_->write({buffer, static_cast<std::size_t>(n)});
  }
}

bool Terminal::wait_until(const std::function<bool()>& condition,
                          std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Pumping and testing come before the deadline check, so the condition is tried at least once,
    // even with a zero timeout.
    pump(0ms);
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    pump(10ms);
  }
}

bool Terminal::wait_for_text(int row, std::string_view wanted, std::chrono::milliseconds timeout) {
  return wait_until([&] { return row_text(row).find(wanted) != std::string::npos; }, timeout);
}

void Terminal::settle(std::chrono::milliseconds quiet) {
  std::size_t seen = output_.size();
  // Each round that brings output starts another full `quiet`. There is no overall limit: a
  // program that keeps writing keeps this waiting.
  do {
    seen = output_.size();
    pump(quiet);
  } while (output_.size() != seen);
}

std::optional<int> Terminal::wait_exit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // A child can be reaped only once, so the status is kept and later calls return it without
  // waiting.
  while (!status_) {
    int ws = 0;
    if (::waitpid(pid_, &ws, WNOHANG) == pid_) {
      status_ = status_of(ws);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    // Reading goes on while waiting, since a program blocked on a full terminal buffer could never
    // exit.
    pump(10ms);
  }
  // Takes in what the program wrote just before it ended, so that the screen and restored()
  // reflect its last output.
  pump(0ms);
  return status_;
}

std::size_t Terminal::bytes_written() const { return output_.size(); }

const std::string& Terminal::output() const { return output_; }

bool Terminal::restored() const {
  // On the master this reads the modes the program set on its side, and it still works after the
  // program has exited.
  termios modes{};
  if (master_ < 0) return false;
  if (::tcgetattr(master_, &modes) != 0) return false;
  const bool line_mode = (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) &&
                         (modes.c_iflag & ICRNL) && (modes.c_oflag & OPOST);
  return line_mode && !emulator_->alternate && emulator_->cursor_visible &&
         emulator_->mouse == VTERM_PROP_MOUSE_NONE;
}

}  // namespace e2e
