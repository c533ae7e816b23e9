/*
 * Builds a form from a layout and a field list, runs it, and takes the window down again. Each
 * field reads and writes its parameter through a value buffer made here, so the two forms need
 * only supply their data.
 */
#include "forms/form_setup.h"

#include <string>

#include "forms/key_filter.h"
#include "kit/output.h"

namespace forms {

// Both lambdas keep a copy of what find_param_value returned, so the key is looked up once and not
// at each read or write.
kit::entry::ValueBuffer value_buffer(params::ParamTable& table, std::string_view key) {
  auto value = params::find_param_value(table, key);
  if (!value) return {};
  return {[value] { return std::string(value->text()); },
          [value](std::string_view text) mutable { value->assign(text); }};
}

void run_parameter_form(boxes::Boxes& boxes, params::ParamTable& table, const FormLayout& layout,
                        const std::vector<FormField>& fields) {
  kit::Kit& kit = boxes.kit();
  kit::Windows& ws = kit.windows;

  boxes.add_accept_legend(layout.accept_legend);
  const int window =
      ws.open_centred(kit::kCentreBoth, layout.window, kit::kBorderDouble, kFormAttr, kFormAttr);
  ws.show_cursor();
  if (kit.display().is_colour()) ws.add_shadow(boxes::kShadowAttr);
  ws.set_title(layout.title, kit::TitlePos::centred, kFormAttr);

  kit::entry::Form form(kit, kFieldAttr, kFieldAttr);
  for (const FormField& f : fields) {
    kit::write_at(ws, f.row, layout.label_col, f.label, kFieldAttr);
    kit::entry::FieldDefinition d;
    d.row = f.row;
    d.col = layout.field_col;
    d.value = value_buffer(table, f.key);
    // One '*' for each column: a width of 20 gives twenty.
    d.picture = std::string(static_cast<std::size_t>(layout.field_width), '*');
    d.upper_case = true;
    d.mode = f.mode;
    d.masked = f.masked;
    d.validator = f.validator;
    d.help = f.help;
    form.define_field(std::move(d));
    form.set_key_filter([&kit] { return form_key_filter(kit); });
    // The hook may hold a reference to this local form, so it must not be kept beyond this call.
    if (f.hook) form.attach_before_hook(f.hook(form));
  }

  // How the read ended makes no difference to what follows.
  form.read();

  // close() takes no window, so the form's own is made active first.
  ws.activate(window);
  ws.close();
  ws.hide_cursor();
  boxes.key_legend_bar(0);
  boxes.key_legend_bar(1);
  kit.name_next_item(layout.next_item);
}

}  // namespace forms
