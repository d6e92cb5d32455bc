THE WHITE HOUSE SAID TODAY
that the weather Ã©tÃ© was fine.
>>> a new story
