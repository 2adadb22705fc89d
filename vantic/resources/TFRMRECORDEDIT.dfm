object frmRecordEdit: TfrmRecordEdit
  Caption = 'Record Edit Dialog'
  ClientHeight = 378
  ClientWidth = 434
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  Font.Name = 'MS Sans Serif'
  Font.Height = -10
  OnClose = FormClose
  object Navigator: TxkDBNavigator
    Left = 0
    Top = 0
    Width = 434
    Height = 25
    Align = alTop
    EditDialogCaption = 'DB Vantic Record Edit Dialog'
  end
  object StatusBar: TxkDBStatusPanel
    Left = 0
    Top = 352
    Width = 434
    Height = 26
    RecPosCaption = '0 / 0'
    StateCaption = ' Inactive '
    Separator = '/'
    ShowRecCount = True
    StateTextStyle = tsRecessed
    RecPosTextStyle = tsRecessed
  end
  object EditWindow: TxkDBRecordEdit
    Left = 0
    Top = 25
    Width = 434
    Height = 327
    Align = alClient
    Font.Name = 'MS Sans Serif'
    Font.Height = -11
    Font.Color = clWindowText
    LabelFont.Name = 'MS Sans Serif'
    LabelFont.Height = -11
    LabelFont.Color = clWindowText
  end
end
