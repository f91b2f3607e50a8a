-- Sample script: talks to the engine through a registered function and answers the
-- engine's calls by name.

engine_note("sample", 3, true)

clicks = 0

function on_click(name, count)
  clicks = clicks + count
  engine_note(name, clicks, clicks > 1)
end

-- The engine hands bools over as 1 and 0, so compare with 1.
function check_flag()
  if is_flag_set() == 1 then
    engine_note("flag", 1, true)
  else
    engine_note("flag", 0, false)
  end
end
