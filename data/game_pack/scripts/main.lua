-- The demo game's main script: the game-wide functions that the game calls by name.

-- A new game, or a restart: the story begins at the test location.
function on_start_game()
  game_set_var("global", "story", "begun")
  game_bonus_max(1)
  diary_set_back(0, "sand", "sea")
  game_location_run("test_location")
end

-- The last comic page has been clicked away: the lamp burns, the story is over.
function on_end_story()
  game_set_var("global", "game_complete", "true")
  game_to_main_menu()
end

-- Every bonus shell has been found.
function onCollectAll()
  log("main: every bonus shell found\n")
end
