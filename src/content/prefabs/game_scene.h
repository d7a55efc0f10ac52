// Scene 0, the game scene: the managers and objects of a level in start-up order, with the
// designer values of data/game.json and the level chosen by the level manager.
#pragma once

#include "content/fields/game_config.h"
#include "platform/core/engine.h"

namespace sr {

// Registers every template and scene 0 with the engine. Content comes from DataFolder().
void InstallGame(Engine& engine);

// Builds scene 0 from `config`; problems are recorded in the config's file.
void BuildGameScene(Engine& engine, GameConfig& config);

// Builders of each subsystem's part of scene 0, called by the scene builder in start-up order.
// Each reads its sections of the config and registers its templates first.
void BuildFrameworkObjects(Engine& engine, GameConfig& config);
void BuildEconomyObjects(Engine& engine, GameConfig& config);
// The HUD manager and its overlay; after the economy objects, whose strip it slides.
void BuildHudObjects(Engine& engine, GameConfig& config);
// The cheat panel and the social-network manager; after the HUD, whose operations the panel calls.
void BuildToolsObjects(Engine& engine, GameConfig& config);
void BuildPlayerObjects(Engine& engine, GameConfig& config);
// The fashion bar on the HUD; after the player objects, whose character it evolves.
void BuildFashionObjects(Engine& engine, GameConfig& config);
// The world templates levels dress themselves in; before the level objects.
void BuildWorldObjects(Engine& engine, GameConfig& config);
// Last: the level manager, whose creation instantiates the level content.
void BuildLevelObjects(Engine& engine, GameConfig& config);

}  // namespace sr
