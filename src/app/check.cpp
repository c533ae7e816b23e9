/*
 * Works out what a virozaz session would find and do in the current directory and returns it as
 * text with a verdict. check_report sets up the DOS, then takes one parameter table through
 * loading, ZEB_PATH, the discovery and the batch template, in this order because each step builds
 * on what the earlier ones left in the table. Every step adds its lines to a Report and files
 * problems separately. run_check prints the result and turns the verdict into an exit status.
 */
#include "app/check.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/program_exit.h"
#include "discovery/prodigy.h"
#include "params/batch_template.h"
#include "params/param_file.h"
#include "params/saved_state.h"
#include "params/status_word.h"
#include "params/update.h"
#include "platform/printable.h"

namespace app {

namespace {

using platform::printable;

constexpr std::string_view kIndent = "  ";

// The five values the automatic configuration writes.
constexpr std::string_view kImported[] = {params::key::kProdigyPath, params::key::kNickname,
                                          params::key::kUserId, params::key::kLogon,
                                          params::key::kCommPort};

// A key without a value gives an empty string, so the report does not tell a missing value from an
// empty one.
std::string value_of(const params::ParamTable& table, std::string_view key) {
  return std::string(params::read_param_value(table, key).value_or(""));
}

// Collects the text in order and the problems apart from it: they turn up in the middle of a
// section but are listed together at the end.
class Report {
 public:
  void line(std::string_view text) {
    text_ += text;
    text_ += '\n';
  }
  void item(std::string_view text) { line(std::string(kIndent) + std::string(text)); }
  void problem(std::string text) { problems_.push_back(std::move(text)); }

  // Moves the text out, so it can only be called on a Report given up with std::move, once and
  // last. One problem gives "1 thing is wrong:", three give "3 things are wrong:".
  CheckReport finish() && {
    if (problems_.empty()) {
      line("Nothing is wrong.");
    } else {
      line(problems_.size() == 1 ? "1 thing is wrong:"
                                 : std::to_string(problems_.size()) + " things are wrong:");
      for (const std::string& p : problems_) item(p);
    }
    return CheckReport{std::move(text_), !problems_.empty()};
  }

 private:
  std::string text_;
  std::vector<std::string> problems_;
};

void report_drives(const platform::dos::DosSetup& setup, Report& r) {
  const platform::dos::Dos& dos = setup.dos;
  r.line("Drives, from " + setup.drives_from + ":");
  for (const auto& d : dos.drives().drives())
    r.item(std::string{d.letter, ':', ' '} + printable(d.root.string()));
  // The backslash is added here: drive C with the current directory ZEB reads C:\ZEB.
  const std::string cwd =
      std::string{dos.current_drive(), ':', '\\'} + dos.current_directory(dos.current_drive());
  r.line("Current drive and directory: " + printable(cwd) + " (" +
         printable(dos.current_folder().string()) + ")");
  r.line("DOS PATH: " +
         (dos.path_variable() ? printable(*dos.path_variable()) : std::string("none")));
  // Folders left out are only listed. Unusable ones are also filed as problems, which makes the
  // exit status 1.
  const platform::dos::PathNotes& notes = setup.path_notes();
  if (!notes.left_out.empty()) {
    r.line("Left out of the DOS PATH:");
    for (const std::string& s : notes.left_out) r.item(s);
  }
  if (!notes.unusable.empty()) {
    r.line("Paths DOS could not use:");
    for (const std::string& s : notes.unusable) {
      r.item(s);
      r.problem("a PATH folder DOS cannot use: " + s);
    }
  }
}

// Changes `table` as the real import would, and leaves it changed for report_batch.
void report_discovery(const platform::dos::Dos& dos, params::ParamTable& table, Report& r) {
  r.line("CONFIG.SM looked for at:");
  for (const discovery::SearchPlace& place : discovery::prodigy_search_places(dos))
    r.item(printable(place.config_path));
  // A copy, because the import overwrites the values that the "was" part below shows.
  const params::ParamTable before = table;
  std::optional<discovery::ProdigyInstallation> found = discovery::locate_prodigy(dos, table);
  if (!found) {
    r.line("CONFIG.SM found: nowhere");
    r.problem("the Prodigy installation was not found: its settings must be entered in the forms");
    return;
  }
  r.line("CONFIG.SM found in: " + printable(found->directory));
  // `found` is moved from here, so its directory has to be printed before this.
  discovery::import_prodigy_account(dos, table, std::move(*found));
  r.line("The automatic configuration would set:");
  for (const std::string_view key : kImported) {
    const std::string now = value_of(table, key);
    const std::string was = value_of(before, key);
    // The old value is shown only when it differs: an empty value that becomes 2 ends in = 2 (was
    // "").
    r.item(std::string(key) + " = " + printable(now) +
           (now == was ? "" : " (was \"" + printable(was) + "\")"));
  }
}

void report_batch(const platform::dos::Dos& dos, const params::ParamTable& table, Report& r) {
  std::unique_ptr<platform::dos::TextReader> bxt = dos.open_text(params::kTemplateFileName);
  if (!bxt) {
    r.line("ZEBRUN.BAT an update would write: none, ZEBRUN.BXT is not in the current directory");
    r.problem("ZEBRUN.BXT is not in the current directory: an update would not write ZEBRUN.BAT");
    return;
  }
  params::StatusWord status;
  const std::string batch = params::expand_template(*bxt, table, status);
  r.line("ZEBRUN.BAT an update would write:");
  // Prints the batch line by line without its line ends. "A\r\nB\r\n" gives A and B and no empty
  // third item, because nothing is left after the last line end.
  std::string_view rest = batch;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view l = rest.substr(0, end);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    r.item(printable(l));
    // A last line without a line end stops here. Without this, npos + 1 would wrap to 0, nothing
    // would be removed and the loop would not end.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

platform::Result<CheckReport> check_report(const platform::dos::HostEnvironment& env) {
  platform::Result<platform::dos::DosSetup> setup = platform::dos::set_up_dos(env);
  if (!setup) return platform::Result<CheckReport>::failure(setup.error());
  // Refers into `setup`, which therefore has to live until the report is done.
  const platform::dos::Dos& dos = setup->dos;
  Report r;
  report_drives(*setup, r);

  params::ParamTable table;
  params::SavedState saved;
  // A missing file is normal and no problem; one that cannot be read is. The report goes on with
  // the built-in parameters in both cases.
  switch (params::load_param_file(table, dos, saved)) {
    case params::LoadOutcome::loaded:
      r.line("ZEB.CNF: read");
      break;
    case params::LoadOutcome::missing:
      r.line("ZEB.CNF: not there, the built-in parameters");
      break;
    case params::LoadOutcome::unreadable:
      r.line("ZEB.CNF: cannot be read, the built-in parameters");
      r.problem("ZEB.CNF is there but cannot be read");
      break;
  }
  // Comes after loading, so that the current directory replaces the path read from the file.
  switch (params::set_zeb_path(table, dos)) {
    case params::ZebPathOutcome::set:
      r.line("ZEB_PATH: " + printable(value_of(table, params::key::kZebPath)));
      break;
    case params::ZebPathOutcome::no_line:
      r.line("ZEB_PATH: no line in ZEB.CNF holds it");
      r.problem("ZEB.CNF has no ZEB_PATH line to hold the current directory");
      break;
    case params::ZebPathOutcome::too_long:
      r.line("ZEB_PATH: not set");
      r.problem(
          "ZEB_PATH cannot hold the current directory (DOS gives it 63 characters): it "
          "would keep \"" +
          printable(value_of(table, params::key::kZebPath)) + "\"");
      break;
  }
  report_discovery(dos, table, r);
  // Has to follow the discovery: the batch shown is expanded with the imported values.
  report_batch(dos, table, r);
  return std::move(r).finish();
}

int run_check(const platform::dos::HostEnvironment& env) {
  const platform::Result<CheckReport> report = check_report(env);
  if (!report) {
    print_error(report.error());
    return 1;
  }
  std::fputs(report->text.c_str(), stdout);
  // Status 1 stands for problems found as well as for a failed setup; only the latter prints to
  // standard error.
  return report->wrong ? 1 : 0;
}

}  // namespace app
