-- The test location: it only reports that it was built and run.

function onLoadLocation(h)
  log("test_location: load\n")
end

function onRunLocation(h)
  log("test_location: run\n")
end
