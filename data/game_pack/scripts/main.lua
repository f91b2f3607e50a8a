-- The demo game's main script: the game-wide functions that the game calls by name.

-- A new game, or a restart: the story begins on the shore.
function on_start_game()
  game_set_var("global", "story", "begun")
  game_bonus_max(1)
  game_set_item_count("oil", 1)
  diary_set_back(0, "sand", "sea")
  -- The hint's road: the chest on the shore opens its close-up, where the key fits the lock;
  -- with the oil, out of the close-up and up the path to the lamp.
  -- While the round runs, the way back leads to its things (the round's own hint on the shore).
  game_add_hint("demo_shore", 3, "pick", "shell_a")
  game_add_hint("demo_shore", 1, "open", "chest", "demo_chest")
  game_add_hint("demo_shore", 2, "open", "path", "demo_lighthouse")
  game_add_hint("demo_chest", 1, "use", "lock", "key", 1)
  game_add_hint("demo_chest", 2, "open", "back", "demo_shore")
  game_add_hint("demo_lighthouse", 1, "use", "lamp", "oil", 1)
  game_add_hint("demo_lighthouse", 2, "open", "path_back", "demo_shore")
  game_location_run("demo_shore")
end

-- The last comic page has been clicked away: the lamp burns, the story is over. Played
-- again from the extras, it was the bonus chapter, whose end unlocks the extras' pages.
function on_end_story()
  game_set_var("global", "game_complete", "true")
  game_set_var("global", "story", "ended")
  local bonus = game_get_var("global", "extra_game")
  if bonus == "true" or bonus == "1" then
    game_set_var("global", "extra_game_complete", "true")
  end
  game_to_main_menu()
end

-- Every bonus shell has been found.
function onCollectAll()
  log("main: every bonus shell found\n")
end
