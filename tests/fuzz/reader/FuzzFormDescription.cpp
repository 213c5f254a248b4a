// Arbitrary bytes as a form description: parsed, then applied to a probe form that offers
// one handler of each kind. A description may be refused only with forms::Exception; any
// other exception, a crash or a sanitizer report is a fault of the reader.
#include "forms/Application.h"
#include "forms/Exception.h"
#include "forms/FormDescription.h"
#include "forms/HandlerTable.h"
#include "forms/memory/MemoryWindowSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

using namespace forms;

namespace {

class TProbeForm : public TForm {
  public:
    using TForm::TForm;
    void FormShow(TObject* /*Sender*/) {}
    void FormMouseDown(TObject* /*Sender*/, TMouseButton /*B*/, TShiftState /*S*/, int /*X*/,
                       int /*Y*/) {}
    void FormKeyDown(TObject* /*Sender*/, Word& /*Key*/, TShiftState /*Shift*/) {}

    void Apply(const TObjectDescription& d) {
        THandlerTable table;
        table.Add("FormShow", this, &TProbeForm::FormShow);
        table.Add("FormPaint", this, &TProbeForm::FormShow);
        table.Add("FormMouseDown", this, &TProbeForm::FormMouseDown);
        table.Add("FormKeyDown", this, &TProbeForm::FormKeyDown);
        ApplyFormDescription(*this, "TForm1", d, table);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No display here: should the probe ever need a window system, it gets one in memory.
    static TApplication app([] { return std::make_unique<memory::TMemoryWindowSystem>(); });
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TObjectDescription d = ParseFormDescription(text);
        TProbeForm form(&app);
        form.Apply(d);
    } catch (const Exception&) {
        // Refused with a message naming the line: what the reader must do with bad text.
    }
    return 0;
}
