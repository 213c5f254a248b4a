object Form1: TForm1
  OnShow = FormMouseDown
  Left = 99999999999
end
