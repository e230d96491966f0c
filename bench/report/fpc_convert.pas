{ One template converted in memory by Free Pascal's RTL, again and again: the
  yardstick of convert-bench.sh. Built at bench time, never by the tests.
    fpc_convert FILE text|binary COUNT }
program fpc_convert;

{$mode objfpc}{$H+}

uses
  Classes, SysUtils, DateUtils;

var
  Input, Output: TMemoryStream;
  Count, I: Integer;
  ToText: Boolean;
  Start: TDateTime;
begin
  if ParamCount <> 3 then
  begin
    WriteLn(StdErr, 'usage: fpc_convert FILE text|binary COUNT');
    Halt(2);
  end;
  Input := TMemoryStream.Create;
  Input.LoadFromFile(ParamStr(1));
  ToText := ParamStr(2) = 'text';
  Count := StrToInt(ParamStr(3));
  Output := TMemoryStream.Create;
  Start := Now;
  for I := 1 to Count do
  begin
    Input.Position := 0;
    Output.Clear;
    if ToText then
      ObjectBinaryToText(Input, Output)
    else
      ObjectTextToBinary(Input, Output);
  end;
  WriteLn(Format('%.3f ms %d bytes', [MilliSecondsBetween(Now, Start) / Count, Output.Size]));
end.
