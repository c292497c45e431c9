// Where the text field sits and what it draws: the placement of its three
// entities, the mask, hit testing, the caret blink and the caret and
// selection quads.
#include <cmath>

#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/InputField.h"
#include "orvane/Mathz.h"
#include "orvane/Orvane.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/Vector3.h"

namespace orvane {

std::int32_t InputField::offsetX() const {
  switch (textFieldEntity->textAlignment) {
    case TextAlignment::CENTER:
      return static_cast<std::int32_t>(std::trunc(size.x * 0.5));
    case TextAlignment::RIGHT:
      return static_cast<std::int32_t>(std::trunc(size.x));
    default:
      return 0;
  }
}

Matrix4 InputField::placement() const {
  Matrix4 m;
  m.translate(-scrollPosition.x, -scrollPosition.y, 0);
  m.multiply(transform);
  m.translate(offsetX(), 0, 0);
  return m;
}

Rectangle InputField::maskRectangle() const {
  return Rectangle(scrollPosition.x - offsetX(), scrollPosition.y, size.x, size.y);
}

bool InputField::containsPoint(const Point& screenPoint) const {
  // The area the field shows: its mask carried to the screen by the text's
  // own placement. For left-aligned text that is the rectangle of `size`
  // under `transform`; centred and right-aligned text is moved by its
  // alignment offset, and the test moves with what is drawn.
  return Mathz::pointInTransformedRectangle(screenPoint, maskRectangle(), placement());
}

Point InputField::screenPointToLocalPoint(const Point& screenPoint) const {
  Vector3 v(screenPoint.x - offsetX(), screenPoint.y, 0);
  transform.inverse().apply(v);
  return Point(scrollPosition.x + v.x, scrollPosition.y + v.y);
}

std::int32_t InputField::indexAtPoint(const Point& localPoint) const {
  return textFieldEntity->indexAtPoint(Point(localPoint));
}

bool InputField::caretVisible() const {
  Orvane* app = Orvane::instance();
  std::int32_t fps = app ? app->get_fps() : 0;
  // A setting of 0 means unlimited, which the engine runs at 144 frames a
  // second; it must not divide the blink by zero.
  if (fps <= 0) fps = kUnlimitedFrameRate;
  std::uint32_t elapsed = engineTick() - cursorBlinkOffset;
  return static_cast<double>(elapsed % static_cast<std::uint32_t>(fps)) < fps * 0.5;
}

void InputField::update(Scene* scene) {
  const Matrix4 placed = placement();
  for (Entity* entity : {static_cast<Entity*>(textFieldEntity.get()), static_cast<Entity*>(cursorEntity.get()),
                         static_cast<Entity*>(selectionEntity.get())}) {
    entity->transform.set(placed.values);
  }
  const Rectangle mask = maskRectangle();
  textFieldEntity->set_mask(mask);
  cursorEntity->setUniform("mask", mask.toArray());
  selectionEntity->setUniform("mask", mask.toArray());

  if (scene) {
    scene->draw(textFieldEntity);
    if (cursorsDirty) updateCursors();
    if (focused_) {
      if (!readonly && caretVisible()) scene->draw(cursorEntity);
      scene->draw(selectionEntity);
    }
  }
  if (!focused_) return;
  if (containsPoint(mouse)) {
    if (Orvane* app = Orvane::instance()) app->cursor = platform::Cursor::Text;
    return;
  }
  if (mouseDown) {
    // Dragging past an edge scrolls one unit a frame toward the mouse.
    Point m = screenPointToLocalPoint(mouse);
    bool moved = false;
    if (scrollPosition.x > m.x) {
      scrollPosition.x -= 1;
      moved = true;
    } else if (m.x > scrollPosition.x + size.x) {
      scrollPosition.x += 1;
      moved = true;
    }
    if (moved) {
      handleMouseMove();
      scrollToCursor();
    }
  }
}

void InputField::updateCursors() {
  selectionEntity->clearPool();
  cursorEntity->clearPool();
  const double offset = offsetX();
  auto add = [](QuadPoolEntity& pool, double x, double y, double width, double height) {
    QuadPoolEntity::Quad quad;
    quad.position = Vector3(x, y, 0);
    quad.clipPosition = Point(0, 0);
    quad.clipSize = Point(0, 0);
    quad.quadSize = Point(width, height);
    pool.addQuad(quad, true);
  };
  for (const TextCursor& c : cursors) {
    Rectangle a = textFieldEntity->characterRectangle(first(c));
    Rectangle b = textFieldEntity->characterRectangle(last(c));
    if (a.y == b.y) {
      add(*selectionEntity, a.x, a.y, b.x - a.x, b.get_bottom() - a.y);
    } else {
      add(*selectionEntity, a.x, a.y, size.x - a.x, a.get_height());
      add(*selectionEntity, -offset, a.get_bottom(), size.x, b.y - a.get_bottom());
      add(*selectionEntity, -offset, b.y, b.x + offset, b.get_height());
    }
    Rectangle r = textFieldEntity->characterRectangle(c.end);
    add(*cursorEntity, std::max(-offset, r.x), r.y, 1, r.get_height());
  }
  selectionEntity->resetUnusedQuads();
  cursorEntity->resetUnusedQuads();
  cursorsDirty = false;
}

void InputField::updateLayers() {
  cursorEntity->layer = textFieldEntity->layer + 1;
  selectionEntity->layer = textFieldEntity->layer + 1;
}

}  // namespace orvane
