-- The demo game's main script: the game-wide functions that the game calls by name.

-- A new game, or a restart: the story begins at the test location.
function on_start_game()
  game_set_var("global", "story", "begun")
  game_location_run("test_location")
end
