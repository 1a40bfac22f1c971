# Sources of the accent pattern table are added here.
