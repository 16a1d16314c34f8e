"""Drawing, packing and sound synthesis for the game's assets."""
