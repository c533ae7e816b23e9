@echo off
cd C:\ZEBQUO~1.V2
ZEB ZEB.IN ZEB.OUT ZEB.NEW 0 SMITH
if not "HIST.DAT"=="" echo off >> HIST.DAT
copy HIST.DAT+ZEB.OUT
ZEB AFTER
