-- The top of the lighthouse: the oil lights the lamp, and the story ends.

function onLoadLocation(h)
  log("lighthouse: load\n")
  loc_set_callback(h, "on_click", "click")
  loc_set_callback(h, "on_inventory", "use")
  loc_enable(h, true, "lamp", "path_back")
end

function onRunLocation(h)
  log("lighthouse: run\n")
  -- The story told to its end leaves nothing to do here: say so, and where the rest is.
  if game_get_var("global", "story") == "ended" then
    local all = game_get_var("global", "extra_game_complete")
    local message = "story_complete_message"
    if all == "true" or all == "1" then message = "all_complete_message" end
    game_message_box("default\\default\\story_complete_title", "default\\default\\" .. message, false)
  end
end

function click(h, object)
  if object == "path_back" then
    game_location_run("demo_shore")
  end
end

function use(h, object, item)
  log("lighthouse: ", item, " on ", object, "\n")
  if object == "lamp" and item == "oil" then
    game_mouse_lock()
    game_update_inventory("oil", -1)
    loc_show(h, true, "lamp_on")
    diary_add_page("page_lamp")
    game_comics_run("main.on_end_story", "comic_end")
  end
end
