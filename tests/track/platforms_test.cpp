/*
 * Exercises the moving floor pieces: how their belt texture is tiled and scrolled, and what they
 * pass on to a runner standing on them. Pieces are placed from level JSON and inspected through
 * the renderer's material, while the last runner test reads the player's platform state during a
 * real run. A piece added by hand without a renderer covers the error path.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ex_game_manager.h"
#include "obstacle_fixture.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "player/player_controller.h"
#include "track/platforms.h"

namespace sr {
namespace {

class FloorPieces : public ::testing::Test {
 protected:
  void SetUp() override { world.Start(); }
  // The default size differs on x and z, 6 against 20, so a belt tiled along the wrong axis shows
  // up in the scale.
  Platforms& Place(const std::string& type, float factor, Vec3 at = {40, 0, 10},
                   Vec3 size = {6, 1, 20}) {
    auto v = [](Vec3 p) {
      return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) +
             "]";
    };
    GameObject& object = PlaceElement(
        R"({"kind": "Platform", "type": ")" + type + R"(", "speedFactor": )" +
        std::to_string(factor) + R"(, "position": )" + v(at) + R"(, "scale": )" + v(size) + "}");
    world.Frames(1);
    return *object.Get<Platforms>();
  }
  // Reads the material in use on the renderer, not the piece's own material fields, since those
  // are what it is compared with.
  static const Material& Belt(const Platforms& p) {
    return p.gameObject().GetInChildren<Renderer>()->material();
  }

  LogCapture log;
  GameWorld world;
};

TEST_F(FloorPieces, EachKindTilesItsBeltByTheWorldSizeMirroringForwardAndRight) {
  struct Case {
    const char* type;
    bool alongTrack;
    Vec2 scale;
  };
  // The tiling count is the world size along the belt: z for the two kinds along the track, x for
  // the two sideways ones. The minus sign mirrors the texture, so a forward piece 20 long gets -20
  // on y.
  for (const Case& c : {Case{"backward", true, {1, 20}}, Case{"forward", true, {1, -20}},
                        Case{"left", false, {6, 1}}, Case{"right", false, {-6, 1}}}) {
    SCOPED_TRACE(c.type);
    Platforms& piece = Place(c.type, 1);
    const Material& belt = Belt(piece);
    EXPECT_EQ(belt.name, c.alongTrack ? piece.BfMaterial.name : piece.LRMaterial.name);
    EXPECT_EQ(belt.color, c.alongTrack ? piece.BfMaterial.color : piece.LRMaterial.color);
    EXPECT_EQ(belt.mainTextureScale, c.scale);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FloorPieces, BeltsScrollBySpeedFactorPerSecondAlongTheirKind) {
  Platforms& backward = Place("backward", 2);
  Platforms& left = Place("left", 1.5f);
  // Placing a piece already runs frames, so the belts may have moved; the checks measure the
  // change from here.
  const Vec2 startBack = Belt(backward).mainTextureOffset;
  const Vec2 startLeft = Belt(left).mainTextureOffset;
  world.Seconds(1);
  EXPECT_FLOAT_EQ(Belt(backward).mainTextureOffset.x, 0);
  // The offset falls by the factor each second: a factor of 2 over one second gives -2 on y, and
  // 1.5 gives -1.5 on x for the left piece.
  EXPECT_NEAR(Belt(backward).mainTextureOffset.y - startBack.y, -2, 1e-3f);
  EXPECT_NEAR(Belt(left).mainTextureOffset.x - startLeft.x, -1.5f, 1e-3f);
  EXPECT_FLOAT_EQ(Belt(left).mainTextureOffset.y, 0);
}

TEST_F(FloorPieces, TheRunningCharacterTakesThePiecesStateOnItAndDropsItAfter) {
  PlayerController& runner = *EX_GameManager::Instance()->player;
  const Vec3 at = runner.transform().position();
  // Centred 6 ahead and 6 long, the piece ends 9 ahead of the start, which is the mark the runner
  // must have passed at the end.
  Place("forward", 2, {0, 0, at.z + 6}, {10, 1, 6});
  EX_GameManager::Instance()->StartGame();
  bool rode = false;
  // The state is sampled every frame because it is dropped again once the runner is off the piece,
  // so the end of the run cannot show it.
  world.Seconds(3, [&](long, Input&) {
    if (runner.platformState == PlayerController::PlatformStates::forward &&
        runner.currentPlatformFactor == 2)
      rode = true;
  });
  EXPECT_TRUE(rode);
  EXPECT_GT(runner.transform().position().z, at.z + 9);
  EXPECT_EQ(runner.platformState, PlayerController::PlatformStates::none);
  EXPECT_FLOAT_EQ(runner.currentPlatformFactor, 1);
}

TEST_F(FloorPieces, APieceWithoutARendererReportsItOnceAndKeepsRunning) {
  GameObject& bare = NewObject("BarePlatform");
  bare.Add<Platforms>();
  // Several frames, so that an error repeated on each update would raise the count above one.
  world.Frames(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.entries().back().message.find("BarePlatform"), std::string::npos);
}

}  // namespace
}  // namespace sr
