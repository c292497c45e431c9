// Particles of the game scene: specks of two by two texels that live a few
// hundred fixed steps, move by their kind's rule and are drawn lit into the
// object layer. They are never saved.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/FloorInt.h"
#include "app/GlobalSave.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "lighting/Lighting.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "orvane/Rectangle.h"
#include "scenes/LitQuads.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

namespace scenes {

using orvane::Value;

namespace {

double random() { return orvane::Random::next(); }
double number(const Value& record, std::string_view field) { return record.get(field).toNumber(0); }
double clockSeconds() { return Main::Instance ? Main::Instance->lastTime / 1000 : 0; }

}  // namespace

void Scene_Game::addParticles(const std::string& type, double x, double y, double amount, const std::string& texture,
                              bool spread, double life, double xSpeed, double ySpeed, std::int32_t lifeVariance,
                              bool force) {
  const std::int32_t quality = GlobalSave::particleQuality;
  if (quality == 1 && !force) return;
  if (life == -1) {
    if (type == "fire") {
      life = random() * 96 + 12;
    } else if (type == "fire2") {
      life = random() * 192 + 12;
    } else {
      const double first = random();
      life = first * 240 + random() * 120;
    }
  }
  // A fraction of a particle still makes one.
  while (amount > 0) {
    amount -= 1;
    particleCountTick = (particleCountTick + 1) % 10000;
    if (quality == 5 && !force) {
      // Shorter lives for the later ones of a burst, and only every third.
      life *= 0.5;
      if (particleCountTick % 3 != 0) continue;
    }
    double px = x;
    double py = y;
    if (spread) {
      px = x + random() * 1.125 - 0.5 - 0.0625;
      py = y + random() * 1.125 - 0.5 - 0.0625;
    }
    double vx = xSpeed;
    double vy = ySpeed;
    std::string shown = texture;
    if (type == "block") {
      vx = xSpeed + random() * 2 - 1;
      vy = ySpeed + random() * 2 - 1;
    } else if (type == "leaf") {
      vx = xSpeed + random() * 3 + 1;
      vy = -random();
    } else if (type == "dust") {
      vx = xSpeed + random() * 0.4 - 0.2;
      vy = ySpeed + random() + 0.1;
    } else if (type == "fire" || type == "fire2") {
      vx = xSpeed + random() * 0.4 - 0.2;
      vy = ySpeed + random();
      shown = "fireG";
    }
    const double variance = std::floor((random() * 2 - 1) * lifeVariance);
    const double r1 = random();
    const double r2 = random();
    Value particle = Value::map({{"type", type},
                                 {"x", px - 0.0625},
                                 {"y", py + 0.0625},
                                 {"texture", shown},
                                 {"xSpeed", vx},
                                 {"ySpeed", vy},
                                 {"life", life + variance},
                                 {"r1", r1},
                                 {"r2", r2}});
    particles.set(type + Value(random()).toString(), particle);
  }
}

void Scene_Game::particlePhysics(const std::string& key) {
  Value particle = particles.get(key);
  if (!particle.isMap()) return;
  const std::string type = particle.get("type").asString();
  double x = number(particle, "x");
  double y = number(particle, "y");
  double xSpeed = number(particle, "xSpeed");
  double ySpeed = number(particle, "ySpeed");
  double life = number(particle, "life");
  double r1 = number(particle, "r1");
  const double t = clockSeconds();

  // More than 50 pixels off screen (unzoomed) it dies at the end of the step.
  if (!onScreen(x, y, 50)) life = 0;

  if (type == "fire") {
    r1 += 0.08;
  } else if (type == "fire2") {
    if (random() < 0.02) {
      r1 = 1;
      life += 10;
    }
    if (random() < 0.02) life = 0;
    r1 += 1.0 / 35;
  }

  if (world->collision(orvane::Rectangle(x, y - 0.0625, 0.0625, 0.0625), "solid")) {
    // On the ground: debris slides at half speed, everything else is gone.
    ySpeed = std::max(ySpeed, 0.0);
    x += xSpeed / 38 * 0.5;
    if (type != "block") life = 0;
  } else {
    x += xSpeed / 38;
  }

  if (type == "dust") {
    ySpeed -= 0.035;
  } else if (type == "dust2") {
    ySpeed -= SW2Helpers::randomNumber(-5, 10) / 1000.0;
    xSpeed += SW2Helpers::randomNumber(-10, 10) / 1000.0;
  } else if (type == "fire") {
    ySpeed = 0.25;
    xSpeed = std::sin((32 * std::trunc(x) + 32 * std::trunc(y) + 125 * t) / 15) * 0.125 +
             SW2Helpers::randomNumber(-2, 2) / 20.0;
  } else if (type == "fire2") {
    ySpeed = 0.3;
    xSpeed = std::sin((256 * std::trunc(x) + 368 * std::trunc(y) + 125 * t) / 15) * 0.125 +
             SW2Helpers::randomNumber(-3, 3) / 20.0;
  } else if (type == "leaf") {
    ySpeed = -(std::sin((25 * t / 6 + 2 * std::trunc(y) + 0.5 * x) * 0.125) / 20 + 0.2);
    xSpeed = std::sin((6.25 * t + y / 3 + 1.5 * x) * 0.25) / 5 + SW2Helpers::randomNumber(-2, 2) / 20.0 + 0.2;
  } else if (type == "snow") {
    ySpeed = -0.14;
    xSpeed = std::sin((16 * std::trunc(x) / 5 + 25 * t) / 15) * 0.25 + SW2Helpers::randomNumber(-5, 5) / 20.0 + 0.4;
  } else {
    xSpeed *= 0.97;
    ySpeed -= 0.07;
  }
  y += ySpeed / 38;
  life -= 1;

  particle.set("x", x);
  particle.set("y", y);
  particle.set("xSpeed", xSpeed);
  particle.set("ySpeed", ySpeed);
  particle.set("life", life);
  particle.set("r1", r1);
  if (life < 1) particles.remove(key);
}

void Scene_Game::renderParticles() {
  const double width = Main::screenWidth;
  const double height = Main::screenHeight;
  // Steps remove particles (and may make new ones): walk the keys as they
  // were, skipping the ones already gone.
  for (const std::string& key : particles.asMap().keys()) {
    Value particle = particles.get(key);
    if (!particle.isMap()) continue;
    // An open inventory does not stop them.
    if (!isPaused()) {
      for (std::int32_t step = 0; step < (Main::Instance ? Main::Instance->performCount : 0); ++step) {
        particlePhysics(key);
      }
    }
    // One that died in these steps is still drawn this frame.
    const double x = number(particle, "x");
    const double y = number(particle, "y");
    if (world->collision(orvane::Rectangle(x, y - 0.125, 0.125, 0.125), "solid")) continue;
    const std::uint32_t light = Lighting::getBlockLight(*world, floorInt(x), floorInt(std::ceil(y)));
    const auto& texture = Textures::get(particle.get("texture").asString());
    if (!texture) {
      ORVANE_LOG("Object texture not found: " + particle.get("type").asString());
      continue;
    }
    orvane::QuadPoolEntity::Quad quad;
    quad.position = orvane::Vector3(std::floor(camX * 16 + x * 16 + width * 0.5 + 0.5) - 1,
                                    std::ceil(-y * 16 - camY * 16 + height * 0.5), 0);
    // The texel column stops at the texture's edge, where a flame's growing
    // r1 ends up; the row is not clamped.
    quad.clipPosition =
        orvane::Point(texture->x + std::min(std::floor(number(particle, "r1") * 14 + 0.5), texture->get_width() - 2),
                      texture->y + std::floor(number(particle, "r2") * 14 + 0.5));
    quad.clipSize = orvane::Point(2, 2);
    quad.attribValues = &LitQuads::color(light);
    objectEntity->addQuad(quad, true);
  }
}

}  // namespace scenes
