// A small scene with one editable text field in the game font, for looking
// at the field and for the end-to-end test: a label, the field (focused, on
// a light box), and a centred text wrapped at a fixed width. Every change of
// the field's text or selection is logged as
//   Field: "<text>" <start>-<end>
// and every turn of the caret's blink, in the frame that draws it, as
//   Caret: shown   or   Caret: hidden
//
//   build/text_field_demo            (a window titled "Stonewick 2 text field")
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/Fonts.h"
#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Color.h"
#include "orvane/Image.h"
#include "orvane/InputField.h"
#include "orvane/Log.h"
#include "orvane/Orvane.h"
#include "orvane/Rectangle.h"
#include "orvane/Scene.h"
#include "orvane/platform/EmbeddedFiles.h"
#include "orvane/platform/Png.h"
#include "orvane/platform/SdlMessageBox.h"
#include "orvane/platform/SdlRunner.h"
#include "orvane/platform/WindowAttributes.h"

using namespace orvane;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 360;
const Rectangle kBox(140, 136, 620, 49);

// The game font, cut from the embedded sheet as the game cuts it.
std::shared_ptr<BitmapFont> gameFont() {
  const platform::EmbeddedFile* file = platform::EmbeddedFiles::find("assets/images/font_jagged_dreams.png");
  if (!file) throw std::runtime_error("The font sheet is not embedded");
  auto sheet = std::make_shared<Image>();
  sheet->fromData(platform::Png::decode(file->bytes()));
  return Fonts::cut(sheet);
}

class Demo : public Orvane {
 public:
  void initialize() override {
    scene->setup2D(kWidth, kHeight, Color(0xFF011F2Du));
    viewportScale = 0;
    font_ = gameFont();
    label_ = std::make_shared<BitmapFontEntity>(font_, std::string_view("Name your world"), Color(0xFFF0E6C8u));
    label_->transform.translate(kBox.x, 90, 0);
    note_ = std::make_shared<BitmapFontEntity>(
        font_, std::string_view("Letters, digits and spaces; at most 40 of them. Double-click selects a word."),
        Color(0xFF9FB8C4u), TextAlignment::CENTER);
    note_->maxLineWidth = 560;
    note_->create();
    note_->transform.translate(kWidth / 2.0, 220, 0);

    auto text = std::make_shared<BitmapFontEntity>(font_, std::string_view(""), Color(0xFF1A2A33u));
    text->layer = 1;
    field_ = std::make_unique<InputField>(text, Point(kBox.get_width() - 16, font_->height));
    field_->transform.translate(kBox.x + 8, kBox.y + 8, 0);
    field_->set_allowedCharacters("A-Za-z0-9 ");
    field_->set_maxLength(40);
    field_->set_leftScrollPadding(2);
    field_->set_focused(true);
  }

  void loop() override {
    scene->fillRect(kBox, Color(0xFFE8E0C8u));
    scene->draw(label_);
    scene->draw(note_);
    field_->update(scene.get());
    report();
  }

 private:
  void report() {
    const bool caret = field_->caretVisible();
    if (caret != caretShown_) {
      caretShown_ = caret;
      ORVANE_LOG(caret ? "Caret: shown" : "Caret: hidden");
    }
    const TextCursor& c = field_->cursors.front();
    std::string state = "\"" + field_->get_text() + "\" " + std::to_string(c.start) + "-" + std::to_string(c.end);
    if (state == last_) return;
    last_ = state;
    ORVANE_LOG("Field: " + state);
    std::fflush(stdout);
  }

  std::shared_ptr<BitmapFont> font_;
  std::shared_ptr<BitmapFontEntity> label_;
  std::shared_ptr<BitmapFontEntity> note_;
  std::unique_ptr<InputField> field_;
  std::string last_;
  bool caretShown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    Demo app;
    platform::WindowAttributes attributes;
    attributes.title = "Stonewick 2 text field";
    attributes.width = kWidth;
    attributes.height = kHeight;
    attributes.resizable = true;
    attributes.frameRate = 60;
    attributes.vsync = true;
    attributes.applyCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    platform::SdlRunner runner(app, attributes);
    return runner.run();
  } catch (const std::exception& error) {
    platform::SdlMessageBox::showError("Error", error.what());
  }
  return -1;
}
