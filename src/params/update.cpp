#include "params/update.h"

#include "params/batch_template.h"
#include "params/param_file.h"
#include "platform/dos/replace_file.h"
#include "platform/printable.h"

namespace params {

namespace {

// Thrown out of the batch file's content writer to abandon the replacement.
struct Stopped {};

// Gathers the short pieces of the expansion into writes of a bounded size, so that a
// large template costs few system calls and little memory.
class GatheringSink {
 public:
  static constexpr std::size_t kBytesPerWrite = 64 * 1024;

  explicit GatheringSink(platform::dos::ByteSink& sink) : sink_(sink) {}
  void write(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kBytesPerWrite) flush();
  }
  void flush() {
    if (!buffer_.empty()) sink_.write(buffer_);
    buffer_.clear();
  }

 private:
  platform::dos::ByteSink& sink_;
  std::string buffer_;
};

std::string cut_lines_warning(const std::vector<std::size_t>& lines) {
  std::string text = std::string(kParamFileName) + (lines.size() == 1 ? " line " : " lines ");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  return text + std::string(kCutLines);
}

}  // namespace

std::vector<std::string> WriteResult::warnings() const {
  std::vector<std::string> texts;
  if (!cut_lines.empty()) texts.push_back(cut_lines_warning(cut_lines));
  if (param_file_failure)
    texts.push_back(std::string(kParamFileName) + std::string(kNotWritten) + *param_file_failure +
                    ".");
  const std::string_view kept = old_batch_kept ? kOldBatchKept : ".";
  if (template_missing) texts.push_back(std::string(kTemplateMissing) + std::string(kept));
  if (stopped) texts.push_back(std::string(kUpdateStopped) + std::string(kept));
  if (batch_file_failure)
    texts.push_back(std::string(kBatchFileName) + std::string(kNotWritten) + *batch_file_failure +
                    ".");
  if (long_command_line) {
    // The command comes from the template: its control characters must not act in
    // the box.
    texts.push_back(std::string(kBatchFileName) + " passes " +
                    std::to_string(long_command_line->tail_chars) + std::string(kLongCommandLine) +
                    platform::printable(long_command_line->command) +
                    std::string(kLongCommandLimit));
  }
  return texts;
}

WriteResult write_param_files(const platform::dos::Dos& dos, ParamTable& table, StatusWord& status,
                              const std::function<bool()>& should_stop) {
  using platform::dos::FileMode;
  WriteResult result;
  // A run killed in the middle of a save may have left its temporary (with the
  // password in it) beside the file.
  platform::dos::remove_stale_temporaries(dos, kParamFileName);
  platform::dos::remove_stale_temporaries(dos, kBatchFileName);
  result.cut_lines = cut_lines_to_read_back(table);
  result.param_file_failure =
      platform::dos::replace_file(dos, kParamFileName, format_param_file(table), FileMode::secret);

  const bool batch_exists = dos.file_exists(kBatchFileName);
  std::unique_ptr<platform::dos::TextReader> bxt = dos.open_text(kTemplateFileName);
  if (!bxt) {
    result.template_missing = true;
    result.old_batch_kept = batch_exists;
    return result;
  }
  CommandTailMeter meter;
  try {
    result.batch_file_failure = platform::dos::replace_file(
        dos, kBatchFileName, FileMode::ordinary, [&](platform::dos::ByteSink& sink) {
          GatheringSink gathered(sink);
          const auto write = [&](std::string_view out) {
            gathered.write(out);
            meter.feed(out);
          };
          if (!expand_template(*bxt, table, status, write, should_stop)) throw Stopped{};
          gathered.flush();
        });
  } catch (const Stopped&) {
    result.stopped = true;
  }
  status.clear_history();
  if (result.stopped || result.batch_file_failure) {
    result.old_batch_kept = batch_exists;
    return result;
  }
  meter.finish();
  result.long_command_line = meter.first_long_line();
  return result;
}

}  // namespace params
