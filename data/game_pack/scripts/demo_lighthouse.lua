-- The top of the lighthouse: the oil lights the lamp, and the story ends.

function onLoadLocation(h)
  log("lighthouse: load\n")
  loc_set_callback(h, "on_click", "click")
  loc_set_callback(h, "on_inventory", "use")
  loc_enable(h, true, "lamp", "path_back")
end

function onRunLocation(h)
  log("lighthouse: run\n")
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
