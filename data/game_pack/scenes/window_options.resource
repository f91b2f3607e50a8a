<resources>
	<resource name="window_options" type="resource_scene">
			<geometry name="border" model="controls.plain" color="0.85 0.66 0.19 1" local="488 0 0 0 448 0 0 0 1 512 360 0"/>
			<object name="back" motion="controls.menu" local="1 0 0 0 1 0 0 0 1 272 140 0">
				<geometry name="picture" model="controls.panel" local="480 0 0 0 440 0 0 0 1 0 0 0"/>
			</object>
			<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text_id="options_title" local="1 0 0 0 1 0 0 0 1 312 530 0"/>
			<text name="sound_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_sound" local="1 0 0 0 1 0 0 0 1 302 490 0"/>
			<slider name="sound" marker="*" model="controls.groove" local="1 0 0 0 1 0 0 0 1 612 510 0" color="0.6 0.6 0.8 1">
				<geometry name="thumb" object="button" model="controls.knob" local="1 0 0 0 1 0 0 0 1 -90 0 0"/>
			</slider>
			<text name="music_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_music" local="1 0 0 0 1 0 0 0 1 302 440 0"/>
			<slider name="music" marker="*" model="controls.groove" local="1 0 0 0 1 0 0 0 1 612 460 0" color="0.6 0.6 0.8 1">
				<geometry name="thumb" object="button" model="controls.knob" local="1 0 0 0 1 0 0 0 1 -90 0 0"/>
			</slider>
			<button_check name="fullscreen" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 400 0"/>
			<text name="fullscreen_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_fullscreen" local="1 0 0 0 1 0 0 0 1 352 380 0"/>
			<button_check name="cursor" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 350 0"/>
			<text name="cursor_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_cursor" local="1 0 0 0 1 0 0 0 1 352 330 0"/>
			<button_check name="low_quality" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 300 0"/>
			<text name="low_quality_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_low_quality" local="1 0 0 0 1 0 0 0 1 352 280 0"/>
			<button_check name="widescreen" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 250 0"/>
			<text name="widescreen_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_widescreen" local="1 0 0 0 1 0 0 0 1 352 230 0"/>
			<button name="ok" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 432 184 0"/>
			<text name="ok_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_ok" sort="1" local="1 0 0 0 1 0 0 0 1 312 164 0"/>
			<button name="cancel" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 592 184 0"/>
			<text name="cancel_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_cancel" sort="1" local="1 0 0 0 1 0 0 0 1 472 164 0"/>
	</resource>
</resources>
