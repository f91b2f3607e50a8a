// Registers the resource types the graphics service owns, at its construction.
#pragma once

void RegisterGraphicsResourceTypes();
