-- Developer entries for "-script NAME": each sets up one situation of the game at once.

-- Straight into the test location.
function to_test_location()
  game_location_run("test_location")
end

-- A yes/no question, asked as soon as the test location works.
function ask_question()
  game_set_event("on_mb_yes", "debug.answered_yes")
  game_set_event("on_mb_no", "debug.answered_no")
  game_message_box("default\\default\\debug_question_title", "default\\default\\debug_question", 1)
end

function answered_yes()
  log("debug: answered yes\n")
end

function answered_no()
  log("debug: answered no\n")
end

-- The next start of a new game begins again, keeping the completion marks.
function restart_next_game()
  game_restart()
  game_to_main_menu()
end

-- The items-found window with the brass key and the lamp oil, over the current location.
function items_found()
  game_items_found("key", "oil")
end

-- The lighthouse after the story's end, with a keeper's line that a close cut still queued.
function story_complete_with_a_line()
  game_set_var("global", "story", "ended")
  game_add_dialog("demo_shore", "found_oil")
  game_location_run("demo_lighthouse")
end
