-- The close-up of the chest on the shore: the brass key turns in the lock, the lock's
-- hooters must be answered, and inside lies the oil for the lamp.

function onLoadLocation(h)
  loc_set_callback(h, "on_inventory", "use")
  loc_enable(h, true, "background", "lock")
end

function use(h, object, item)
  log("chest: ", item, " on ", object, "\n")
  if object == "lock" and item == "key" then
    -- The key stays in the bag until the lock gives: a puzzle left unsolved, by its exit,
    -- the menu or the end of the program, leaves the key to try again.
    game_mouse_lock()
    game_release_inventory()
    game_set_event("on_minigame_won", "demo_chest.opened")
    loc_game(h, "mgame_l02_lock")
  end
end

-- The lock's sequence repeated: the lid gives.
function opened(h)
  game_mouse_lock()
  game_update_inventory("key", -1)
  loc_show(h, true, "lid_open")
  -- The opened chest has no padlock any more, here and on the shore below.
  loc_show(h, false, "lock")
  local shore = game_get_location("demo_shore")
  loc_show(shore, false, "chest")
  loc_show(shore, true, "chest_open")
  game_items_found("oil")
  diary_add_page("page_chest")
  -- The short form: the group is the current location's name, "demo_shore".
  game_add_dialog("found_oil")
end
