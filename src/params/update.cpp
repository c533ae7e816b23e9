#include "params/update.h"

#include "params/batch_template.h"
#include "params/param_file.h"
#include "platform/dos/replace_file.h"

namespace params {

std::vector<std::string> WriteResult::warnings() const {
  std::vector<std::string> texts;
  if (param_file_failure)
    texts.push_back(std::string(kParamFileName) + std::string(kNotWritten) + *param_file_failure + ".");
  if (template_missing) texts.emplace_back(kTemplateMissing);
  if (batch_file_failure)
    texts.push_back(std::string(kBatchFileName) + std::string(kNotWritten) + *batch_file_failure + ".");
  return texts;
}

WriteResult write_param_files(const platform::dos::Dos& dos, const ParamTable& table, StatusWord& status) {
  using platform::dos::FileMode;
  WriteResult result;
  result.param_file_failure = platform::dos::replace_file(dos, kParamFileName, format_param_file(table), FileMode::secret);

  std::unique_ptr<platform::dos::TextReader> bxt = dos.open_text(kTemplateFileName);
  if (!bxt) {
    result.template_missing = true;
    return result;
  }
  const std::string batch = expand_template(*bxt, table, status);
  status.clear_history();
  result.batch_file_failure = platform::dos::replace_file(dos, kBatchFileName, batch, FileMode::ordinary);
  return result;
}

}  // namespace params
