@echo off
rem Makes the team sheet of every club in this folder and checks them all.
rem   league [OPTION [FIRST_SEED]]
rem Put it in the league's folder, beside league.dat, one roster NAME.txt a
rem club, teamsheet.exe and teamsheet-check.exe; double-click it or run it
rem in a console there. OPTION is teamsheet's: 1 plays 4-4-2, 2 (the
rem default) draws the formation too. Each club gets a seed of its own,
rem FIRST_SEED (0 to 2000000000; by default a random one) for the first club
rem and one more for each next, so that clubs of the same roster get
rem different draws; the seed of each club is shown, and
rem "teamsheet --seed SEED NAME OPTION" makes that sheet again. One
rem teamsheet-check --all call then checks every roster with the sheet just
rem written. The last line counts the sheets written and the clubs with
rem errors; the exit code is 1 when any club has one or could not be
rem checked, else 0. Unless Prompt_To_Finish is 0 it waits for a key at the
rem end, so that a window opened for it stays readable.
setlocal
set "option=%~1"
if "%option%"=="" set "option=2"
set "seed=%~2"
if "%seed%"=="" set /a seed=%RANDOM% * 32768 + %RANDOM%
set "wait=%Prompt_To_Finish%"
rem No run waits for Enter.
set "Prompt_To_Finish=0"

rem The rosters: every NAME.txt but the team sheets, NAMEsht.txt, and the
rem download's documents, as teamsheet-check --all takes them.
set "clubs="
for %%f in (*.txt) do call :take_club "%%~nf"

rem The clubs with errors, /A/B/, and what is said of league.dat.
set "failed=/"
set "league="
set written=0
for %%c in (%clubs%) do call :write_sheet %%c

if not defined TEMP set "TEMP=."
set "report=%TEMP%\teamsheet-league-%RANDOM%.tmp"
rem The summary on standard error goes to a file of its own, shown after the
rem report it sums up.
teamsheet-check --all <nul >"%report%" 2>"%report%.sum"
set checked=%errorlevel%
type "%report%"
type "%report%.sum"
del "%report%.sum"

rem A club has an error when a line of the report about its roster or its
rem sheet says so: FILE: error: TEXT or FILE:LINE: error: TEXT.
for /f "usebackq tokens=1,2,3 delims=:" %%a in ("%report%") do call :take_error "%%a" "%%b" "%%c"
del "%report%"
set with_errors=0
for %%c in (%clubs%) do call :count_club %%c

set "sheets=sheets"
if %written%==1 set "sheets=sheet"
set "with=clubs"
if %with_errors%==1 set "with=club"
echo league: %written% %sheets% written, %with_errors% %with% with errors%league%
set status=0
if not %with_errors%==0 set status=1
if not %checked%==0 set status=1
if not "%wait%"=="0" pause
endlocal & exit /b %status%

:take_club
set "name=%~1"
if /i "%name:~-3%"=="sht" goto :eof
if /i "%name%"=="README" goto :eof
if /i "%name%"=="NEWS" goto :eof
if /i "%name%"=="LICENSE" goto :eof
set clubs=%clubs% "%name%"
goto :eof

:write_sheet
echo %~1: teamsheet --seed %seed% %1 %option%
rem Input from nul: a run never reads the console.
teamsheet --seed %seed% %1 %option% <nul
rem A club whose sheet could not be written has an error; the run's message
rem may end without a line end.
if errorlevel 1 (
  echo.
  set "failed=%failed%%~1/"
) else (
  set /a written+=1
)
set /a seed+=1
goto :eof

:take_error
if not "%~2"==" error" if not "%~3"==" error" goto :eof
set "file=%~1"
if /i "%file%"=="league.dat" (
  set "league=, league.dat has errors"
  goto :eof
)
if /i "%file:~-7%"=="sht.txt" (set "club=%file:~0,-7%") else (set "club=%file:~0,-4%")
set "failed=%failed%%club%/"
goto :eof

:count_club
set "name=%~1"
call set "rest=%%failed:/%name%/=%%"
if not "%rest%"=="%failed%" set /a with_errors+=1
goto :eof
