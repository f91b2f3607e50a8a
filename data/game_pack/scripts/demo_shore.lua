-- The shore of Lantern Cove: the round of hidden things, the chest's close-up, the
-- boathouse door that the brass key does not fit, and the path up to the lighthouse.

function onLoadLocation(h)
  log("shore: load\n")
  loc_set_callback(h, "on_click", "click")
  loc_set_callback(h, "on_inventory", "use")
  loc_set_callback(h, "on_ispy_end", "round_end")
  loc_enable(h, true, "chest", "chest_open", "door", "path", "shell_bonus")
  loc_enable(h, true, "shell_a", "shell_b", "starfish", "bottle", "feather")
  loc_ambient(h, "waves")
  -- Four groups: both shells are one, so all five things are drawn whatever the seed.
  loc_ispy_generate(h, 4)
end

function onRunLocation(h)
  log("shore: run\n")
  game_music("demo_shore", "track01ispy")
end

function click(h, object)
  if object == "chest" or object == "chest_open" then
    loc_sub_loc(h, "demo_chest")
  elseif object == "path" then
    game_location_run("demo_lighthouse")
  elseif object == "shell_bonus" then
    loc_show(h, false, "shell_bonus")
    game_bonus_found()
  end
end

-- Nothing here takes an item: every use earns the keeper's comment.
function use(h, object, item)
  log("shore: ", item, " on ", object, "\n")
end

-- The last hidden thing found: the key turns up.
function round_end(h)
  game_items_found("key")
  game_remove_hint("demo_shore", 3)
end
